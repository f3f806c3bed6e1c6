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

}  // namespace
}  // namespace vx::editor
