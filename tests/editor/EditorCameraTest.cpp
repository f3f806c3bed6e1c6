// The viewport's camera in its axis views: where it stands and looks, that
// the view is orthographic and spans what the perspective view spanned at the
// pivot, and that an orbit takes it back to perspective.
#include "editor/EditorCamera.h"
#include "support/VecNear.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace vx::editor {
namespace {

using test::VecNear;

TEST(EditorCameraTest, AxisViewsLookAlongTheirAxisAtThePivotUntilAnOrbit) {
  const struct {
    const char* name;
    AxisView view;
    Vec3 forward, up;
  } cases[] = {
      {"top", AxisView::Top, {0, -1, 0}, {0, 0, 1}},
      {"front", AxisView::Front, {0, 0, 1}, {0, 1, 0}},
      {"side", AxisView::Side, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorCamera camera;
    camera.pivot = {3, 1, -2};
    camera.distance = 12.0f;
    camera.LookAlong(c.view);
    EXPECT_TRUE(camera.orthographic);
    EXPECT_THAT(camera.Rotation() * kForward, VecNear(c.forward, 1e-5f));
    EXPECT_THAT(camera.Rotation() * kUp, VecNear(c.up, 1e-5f));
    EXPECT_THAT(camera.Position(), VecNear(camera.pivot - c.forward * 12.0f, 1e-4f));
    EXPECT_NEAR(camera.HalfHeight(60.0f), 12.0f * std::tan(glm::radians(30.0f)), 1e-5f);
    camera.Orbit({10, 0});
    EXPECT_FALSE(camera.orthographic) << "an orbit goes back to perspective";
  }
}

// Flying: looking turns the view where the camera stands; the keys move
// camera and pivot together along the view's own axes, farther for a view
// that stands farther back.
TEST(EditorCameraTest, FlyingTurnsInPlaceAndMovesAlongTheViewsAxes) {
  EditorCamera camera;
  camera.pivot = {3, 1, -2};
  camera.distance = 10.0f;
  camera.LookAlong(AxisView::Front);
  const Vec3 standing = camera.Position();
  camera.Look({100, -40});
  EXPECT_THAT(camera.Position(), VecNear(standing, 1e-4f));
  EXPECT_FALSE(camera.orthographic);
  EXPECT_NEAR(glm::distance(camera.pivot, standing), 10.0f, 1e-4f);
  const struct {
    const char* name;
    Vec3 keys;
    Vec3 along;  // in the view's own axes
  } cases[] = {
      {"ahead (W)", {0, 0, 1}, kForward},
      {"back (S)", {0, 0, -1}, -kForward},
      {"right (D)", {1, 0, 0}, kRight},
      {"up (E)", {0, 1, 0}, kUp},
      {"ahead and right, no faster", {1, 0, 1}, glm::normalize(kForward + kRight)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 before = camera.Position();
    const Vec3 pivot = camera.pivot;
    camera.Fly(c.keys, 0.5f);
    const Vec3 moved = camera.Rotation() * c.along * 5.0f;  // at 10 units a second, half a second
    EXPECT_THAT(camera.Position() - before, VecNear(moved, 1e-4f));
    EXPECT_THAT(camera.pivot - pivot, VecNear(moved, 1e-4f));
  }
  camera.distance = 1.0f;
  const Vec3 before = camera.Position();
  camera.Fly({0, 0, 1}, 1.0f);
  EXPECT_NEAR(glm::distance(camera.Position(), before), 5.0f, 1e-4f) << "close up, still a useful speed";
}

}  // namespace
}  // namespace vx::editor
