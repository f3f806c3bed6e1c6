// The transform handles' drags as values for the file, without a window:
// moves, turns and scales in world and local space, under a turned and scaled
// parent, snapped and not; and the values written back into a real transform
// put the object where the drag meant it to be.
#include "editor/HandleDrag.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/VecNear.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vx::editor {
namespace {

using test::VecNear;

DragStart Pose(Vec3 position, Vec3 euler, Vec3 scale = Vec3(1.0f), Vec3 parentEuler = Vec3(0.0f),
               Vec3 parentScale = Vec3(1.0f)) {
  DragStart s;
  s.localPosition = position;
  s.localRotation = FromEuler(euler);
  s.localScale = scale;
  s.parentRotation = FromEuler(parentEuler);
  s.parentScale = parentScale;
  s.worldRotation = s.parentRotation * s.localRotation;
  s.worldPosition = s.parentRotation * (parentScale * position);  // a parent at the origin
  return s;
}

const Snapping kFree{};
const Snapping kSnapped{.on = true, .gridStep = 0.5f, .angleStep = 15.0f, .scaleStep = 0.25f};

TEST(HandleDragTest, MovesAlongTheWorldsOrTheObjectsAxisAndSnapsToTheGridOrByItsSteps) {
  const struct {
    const char* name;
    DragStart start;
    int axis;
    HandleSpace space;
    float distance;
    Snapping snap;
    Vec3 expected;
  } cases[] = {
      {"world x at the top", Pose({1, 2, 3}, {0, 0, 0}), 0, HandleSpace::World, 2.5f, kFree, {3.5f, 2, 3}},
      // The parent turned +z to +x and doubled: two world units along x are one along the parent's z.
      {"world x under a turned parent",
       Pose({0, 0, 0}, {0, 0, 0}, Vec3(1), {0, 90, 0}, Vec3(2)),
       0,
       HandleSpace::World,
       2.0f,
       kFree,
       {0, 0, 1}},
      {"local z of an object facing +x", Pose({0, 0, 0}, {0, 90, 0}), 2, HandleSpace::Local, 3.0f, kFree, {3, 0, 0}},
      {"world y, snapped onto the grid",
       Pose({0, 0.3f, 0}, {0, 0, 0}),
       1,
       HandleSpace::World,
       1.4f,
       kSnapped,
       {0, 1.5f, 0}},
      {"local x, snapped by whole steps",
       Pose({0.3f, 0, 0}, {0, 0, 0}),
       0,
       HandleSpace::Local,
       1.4f,
       kSnapped,
       {1.8f, 0, 0}},
      {"snapped under the step stays",
       Pose({0.3f, 0, 0}, {0, 0, 0}),
       0,
       HandleSpace::Local,
       0.2f,
       kSnapped,
       {0.3f, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(MovedPosition(c.start, c.axis, c.space, c.distance, c.snap), VecNear(c.expected, 1e-4f));
  }
}

// Turns compared by where they send the object's forward and up, which Euler angles name many ways.
TEST(HandleDragTest, TurnsAboutTheWorldsOrTheObjectsAxisByWholeAngleSteps) {
  const struct {
    const char* name;
    DragStart start;
    int axis;
    HandleSpace space;
    float degrees;
    Snapping snap;
    Vec3 forward, up;  // in the parent's frame
  } cases[] = {
      {"world y", Pose({0, 0, 0}, {0, 0, 0}), 1, HandleSpace::World, 90, kFree, {1, 0, 0}, {0, 1, 0}},
      {"37 degrees snapped to 30",
       Pose({0, 0, 0}, {0, 0, 0}),
       1,
       HandleSpace::World,
       37,
       kSnapped,
       {0.5f, 0, 0.8660254f},
       {0, 1, 0}},
      // Facing down (local +y along +z): a world turn about y leaves it facing down, a local one about its
      // own y (the world's z) turns its forward to +x.
      {"world y of an object facing down",
       Pose({0, 0, 0}, {90, 0, 0}),
       1,
       HandleSpace::World,
       90,
       kFree,
       {0, -1, 0},
       {1, 0, 0}},
      {"local y of an object facing down",
       Pose({0, 0, 0}, {90, 0, 0}),
       1,
       HandleSpace::Local,
       90,
       kFree,
       {1, 0, 0},
       {0, 0, 1}},
      // Under a parent facing +x, a world quarter turn about y more is a local quarter turn.
      {"world y under a turned parent",
       Pose({0, 0, 0}, {0, 0, 0}, Vec3(1), {0, 90, 0}),
       1,
       HandleSpace::World,
       90,
       kFree,
       {1, 0, 0},
       {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat local = FromEuler(RotatedEuler(c.start, c.axis, c.space, c.degrees, c.snap));
    EXPECT_THAT(local * kForward, VecNear(c.forward, 1e-4f));
    EXPECT_THAT(local * kUp, VecNear(c.up, 1e-4f));
  }
}

TEST(HandleDragTest, ScalesOneAxisKeepsItsSignAndNeverReachesZero) {
  const struct {
    const char* name;
    Vec3 scale;
    int axis;
    float factor;
    Snapping snap;
    Vec3 expected;
  } cases[] = {
      {"half as wide again", {2, 1, 1}, 0, 1.5f, kFree, {3, 1, 1}},
      {"snapped to quarters", {2, 1, 1}, 0, 1.3f, kSnapped, {2.5f, 1, 1}},
      {"a mirrored axis stays mirrored", {1, -2, 1}, 1, 2.0f, kFree, {1, -4, 1}},
      {"dragged through zero", {1, 1, 3}, 2, -1.0f, kFree, {1, 1, 0.001f}},
      {"snapped through zero: one step", {1, 1, 3}, 2, -1.0f, kSnapped, {1, 1, 0.25f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(ScaledScale(Pose({0, 0, 0}, {0, 0, 0}, c.scale), c.axis, c.factor, c.snap), VecNear(c.expected, 1e-5f));
  }
}

// Written back into a real child of a turned, scaled, moved parent, the values do what the drag meant.
TEST(HandleDragTest, TheValuesPutARealChildWhereTheDragMeant) {
  World world;
  SceneObject* parent = world.CreateObject("Parent");
  SceneObject* child = world.CreateObject("Child", parent);
  parent->GetTransform().SetLocalPosition({5, 0, 0});
  parent->GetTransform().SetLocalEuler({30, 60, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  child->GetTransform().SetLocalPosition({1, 2, 3});
  child->GetTransform().SetLocalEuler({0, 0, 45});
  Transform& t = child->GetTransform();
  const DragStart start = DragStart::Of(t);
  const Vec3 before = t.Position();
  const Quat turned = t.Rotation();

  t.SetLocalPosition(MovedPosition(start, 2, HandleSpace::World, 4.0f, kFree));
  EXPECT_THAT(t.Position(), VecNear(before + Vec3(0, 0, 4), 1e-4f));
  t.SetLocalPosition(MovedPosition(start, 0, HandleSpace::Local, 1.0f, kFree));
  EXPECT_THAT(t.Position(), VecNear(before + turned * kRight, 1e-4f));

  t.SetLocalEuler(RotatedEuler(start, 1, HandleSpace::World, 90, kFree));
  const Quat expected = glm::angleAxis(glm::radians(90.0f), kUp) * turned;
  EXPECT_THAT(t.Rotation() * kForward, VecNear(expected * kForward, 1e-4f));
  EXPECT_THAT(t.Rotation() * kUp, VecNear(expected * kUp, 1e-4f));
}

}  // namespace
}  // namespace vx::editor
