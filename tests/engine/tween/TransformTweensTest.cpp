/*
 * Tests the tweens that drive a Transform: world and local position, single axes, rotation, scale,
 * and how they end when killed or when their object is destroyed. Most tests build a small parent
 * and child hierarchy, start a tween on the child, advance time by hand with Step, and compare the
 * pose halfway and at the end. Linear easing is used wherever a halfway value is checked, so that
 * value is simply the mean of start and target.
 */
#include "TweenTargets.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace vx::test {
namespace {

// Every component must be within 1e-4 of its expected value. World poses pass through the parent's
// rotation and its inverse, so they carry rounding errors that an exact comparison would reject.
MATCHER_P(Near, expected, "") { return glm::all(glm::epsilonEqual(arg, expected, 1e-4f)); }

// A child under a moved, turned parent, so world and local poses differ.
struct Rig {
  // Member order matters: parent and child are created from world while the members are
  // initialised, so world has to come first. The tweens are declared last and so are destroyed
  // before the objects they drive.
  World world;
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = world.CreateObject("child", parent);
  Tweens tw;
  Rig() {
    parent->GetTransform().SetPosition({10, 0, 0});
    // A quarter turn lays the child's local x along the world's z axis, so a tween that confused
    // the two spaces would end up visibly elsewhere.
    parent->GetTransform().SetEuler({0, 90, 0});
    child->GetTransform().SetLocalPosition({1, 2, 3});
  }
  Transform& pose() { return child->GetTransform(); }
};

TEST(TransformTweensTest, MovesInWorldOrLocalSpaceFromWhereTheObjectIs) {
  {
    Rig rig;
    const Vec3 start = rig.pose().Position();
    rig.tw.MoveTo(rig.pose(), {0, 0, 5}, 1.0f, Ease::Linear);
    rig.tw.Step(0.5f);
    EXPECT_THAT(rig.pose().Position(), Near((start + Vec3(0, 0, 5)) * 0.5f));
    rig.tw.Step(0.5f);
    EXPECT_THAT(rig.pose().Position(), Near(Vec3(0, 0, 5)));  // through the parent's inverse
  }
  {
    Rig rig;
    rig.tw.MoveLocalTo(rig.pose(), {3, 2.5f, -3}, 1.0f, Ease::Linear);
    rig.tw.Step(0.5f);
    // Halfway from (1, 2, 3) to (3, 2.5, -3).
    EXPECT_THAT(rig.pose().LocalPosition(), Near(Vec3(2, 2.25f, 0)));
    rig.tw.Step(0.5f);
    EXPECT_EQ(rig.pose().LocalPosition(), Vec3(3, 2.5f, -3));  // not snapped to whole units
  }
}

TEST(TransformTweensTest, OneLocalAxisLeavesTheOtherTwoToOthers) {
  Rig rig;
  rig.tw.MoveLocalZTo(rig.pose(), -0.1f, 1.0f, Ease::Linear);
  rig.tw.MoveLocalXTo(rig.pose(), 5.0f, 1.0f, Ease::Linear);
  rig.tw.Step(0.5f);
  // x runs from 1 to 5 and is at 3, z from 3 to -0.1 and is at 1.45, while y keeps its 2.
  EXPECT_THAT(rig.pose().LocalPosition(), Near(Vec3(3, 2, 1.45f)));         // each from its own axis' start
  rig.pose().SetLocalPosition(rig.pose().LocalPosition() + Vec3(0, 7, 0));  // a move by other code
  rig.tw.Step(0.5f);
  // y is 2 + 7 = 9. An axis tween that wrote back the whole vector it started from would have
  // undone the move.
  EXPECT_EQ(rig.pose().LocalPosition(), Vec3(5, 9, -0.1f));
  Rig y;
  y.tw.MoveLocalYTo(y.pose(), -2.0f, 1.0f, Ease::Linear);
  y.tw.Step(0.5f);
  EXPECT_THAT(y.pose().LocalPosition(), Near(Vec3(1, 0, 3)));
  // The earlier y tween still has half its time to run, yet the tween of zero length, started
  // later, decides the value after the next step.
  y.tw.MoveLocalYTo(y.pose(), 4.0f, 0.0f);
  y.tw.Step(kFrame);
  EXPECT_EQ(y.pose().LocalPosition(), Vec3(1, 4, 3));
}

TEST(TransformTweensTest, RotationsTakeTheShortestWayForEachAngle) {
  const struct {
    float fromYaw, toYaw, midYaw;
  } cases[] = {
      {350, 10, 0},   // +20, through 0, not -340 through 180
      {10, 350, 0},   // -20
      {0, 270, 315},  // -90
      {30, 150, 90},  // plain +120
      {90, 90, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromYaw << " -> " << c.toYaw);
    Rig rig;
    rig.pose().SetEuler({45, c.fromYaw, 0});
    rig.tw.RotateTo(rig.pose(), {45, c.toYaw, 0}, 1.0f, Ease::Linear);
    rig.tw.Step(0.5f);
    // Halfway, directions are compared instead of angles, because a yaw of 0 may equally be
    // reported as 360 or as a hair below it.
    const Vec3 forward = rig.pose().Forward();
    const Vec3 expected = FromEuler({45, c.midYaw, 0}) * kForward;
    EXPECT_THAT(forward, Near(expected));
    rig.tw.Step(0.5f);
    // Angles can be compared directly here since Euler() reports yaw from 0 up to 360: the target
    // 270 reads back as 270, not as -90.
    EXPECT_THAT(rig.pose().Euler(), Near(Vec3(45, c.toYaw, 0)));
  }
}

TEST(TransformTweensTest, LocalRotationIsRelativeToTheParent) {
  Rig rig;
  rig.pose().SetLocalEuler({0, 350, 0});
  rig.tw.RotateLocalTo(rig.pose(), {0, 10, 0}, 1.0f, Ease::Linear);
  rig.tw.Step(0.25f);
  // The short way from 350 to 10 is +20, so a quarter of the time adds 5. In world space 90 + 355
  // = 445, which is 85 after a full turn is taken off.
  EXPECT_THAT(rig.pose().LocalEuler(), Near(Vec3(0, 355, 0)));
  EXPECT_THAT(rig.pose().Euler(), Near(Vec3(0, 85, 0)));  // the parent's 90 plus the local 355
  rig.tw.Step(0.75f);
  EXPECT_THAT(rig.pose().LocalEuler(), Near(Vec3(0, 10, 0)));
}

TEST(TransformTweensTest, EulerNumbersTweenedAsAPlainVectorSweepTheLongWay) {
  Tweens tw;
  Dial rig;  // stands for a camera rig's Euler field
  rig.Vector = {45, 350, 0};
  // Tweening through a member pointer treats the three angles as plain numbers, with no wrapping.
  // To turn the short way here the target would have to be 370.
  tw.To(rig, &Dial::Vector, Vec3(45, 10, 0), 1.0f, Ease::Linear);
  tw.Step(0.5f);
  EXPECT_EQ(rig.Vector, Vec3(45, 180, 0));  // 340 degrees down, not 20 up
  tw.Step(0.5f);
  EXPECT_EQ(rig.Vector, Vec3(45, 10, 0));
}

TEST(TransformTweensTest, ScalesLocally) {
  Rig rig;
  rig.tw.ScaleTo(rig.pose(), {2, 3, 0}, 1.0f, Ease::Linear);
  rig.tw.Step(0.5f);
  // The child starts at scale 1 on each axis, so halfway to (2, 3, 0) is (1.5, 2, 0.5).
  EXPECT_EQ(rig.pose().LocalScale(), Vec3(1.5f, 2, 0.5f));
  rig.tw.Step(0.5f);
  EXPECT_EQ(rig.pose().LocalScale(), Vec3(2, 3, 0));
}

TEST(TransformTweensTest, KillingByTransformStopsItsTweensAndADestroyedObjectEndsThem) {
  Rig rig;
  rig.tw.MoveLocalTo(rig.pose(), {0, 0, 0}, 1.0f, Ease::Linear);
  rig.tw.RotateTo(rig.parent->GetTransform(), {0, 0, 0}, 1.0f);
  rig.tw.ScaleTo(rig.pose(), {2, 2, 2}, 1.0f, Ease::Linear);
  rig.tw.Step(0.5f);
  // Kills by target: both tweens on the child go, and the values stay where the half second left
  // them, position at half of (1, 2, 3) and scale at 1.5.
  rig.tw.KillAll(rig.pose());
  EXPECT_EQ(rig.tw.RunningCount(), 1u);  // the parent's rotation goes on
  rig.tw.Step(0.25f);
  EXPECT_EQ(rig.pose().LocalPosition(), Vec3(0.5f, 1, 1.5f));
  EXPECT_EQ(rig.pose().LocalScale(), Vec3(1.5f));

  rig.world.DestroyImmediate(*rig.parent);  // takes the child with it
  rig.tw.Step(0.25f);
  EXPECT_EQ(rig.tw.RunningCount(), 0u);
}

}  // namespace
}  // namespace vx::test
