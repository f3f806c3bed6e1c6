#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace vx::test {
namespace {

using RaycastTest = PhysicsTest;

// The line's ground probe: from the centre of its own box, straight down.
TEST_F(RaycastTest, IgnoresTheColliderAroundItsOrigin) {
  StaticBox("floor", Vec3(0.0f, 0.0f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
  SceneObject* line = BodyBox("line", Vec3(0.0f, 1.0f, 0.0f));
  Frames(1);
  const auto hit = physics.Raycast(line->GetTransform().Position(), kDown, 0.6f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), world.FindObjectByName("floor"));
  EXPECT_NEAR(hit->distance, line->GetTransform().Position().y - 0.5f, 1e-4f);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  // Upwards from inside, nothing else is there.
  EXPECT_FALSE(physics.Raycast(line->GetTransform().Position(), kUp, 10.0f));
}

struct RayCase {
  const char* name;
  float length;
  bool hitTriggers;
  const char* expected;  // object hit, or "" for none
};

class RayThroughTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayThroughTriggerTest, HitsTriggersOnlyWhenSetAndOnlyWithinItsLength) {
  const RayCase& c = GetParam();
  StaticBox("zone", Vec3(0.0f, 2.0f, 0.0f), Vec3(2.0f, 1.0f, 2.0f), true);  // faces at y 1.5 and 2.5
  StaticBox("floor", Vec3(0.0f, 0.0f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));       // top at y 0.5
  EXPECT_FALSE(physics.RaysHitTriggers()) << "off by default";
  physics.SetRaysHitTriggers(c.hitTriggers);
  const auto hit = physics.Raycast(Vec3(0.0f, 4.0f, 0.0f), kDown, c.length);
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(hit) << hit->collider->Object().Name();
  } else {
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Object().Name(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RayThroughTriggerTest,
                         ::testing::Values(RayCase{"PassesTriggerToFloor", 10.0f, false, "floor"},
                                           RayCase{"StopsAtTrigger", 10.0f, true, "zone"},
                                           RayCase{"ShortOfTheFloor", 3.4f, false, ""},
                                           RayCase{"JustReachesTheFloor", 3.6f, false, "floor"},
                                           RayCase{"ShortOfTheTrigger", 1.4f, true, ""}),
                         [](const auto& param) { return std::string(param.param.name); });

// Static colliders far from every body are not in the Bullet world; rays
// still see them, nearest first, across many grid cells and in any direction,
// on either side of the origin.
class FarStaticRayTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(FarStaticRayTest, FindsTheNearestStaticFarFromEveryBody) {
  const float side = GetParam();  // +1: the posts at positive x and z; -1: mirrored
  for (int i = 0; i < 50; ++i)
    StaticBox(fmt::format("post{}", i), side * Vec3(100.0f + 3.0f * static_cast<float>(i), 0.0f, 40.0f));
  BodyBox("faraway", Vec3(-500.0f * side, 0.0f, 0.0f));
  Frames(1);
  ASSERT_EQ(physics.GetCounts().staticsSimulated, 0u);

  auto hit = physics.Raycast(Vec3(0.0f, 0.0f, 40.0f * side), Vec3(side, 0.0f, 0.0f), 1000.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "post0");
  EXPECT_NEAR(hit->distance, 99.5f, 1e-3f);
  hit = physics.Raycast(Vec3(400.0f * side, 0.0f, 40.0f * side), Vec3(-2.0f * side, 0.0f, 0.0f), 1000.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "post49");
  EXPECT_NEAR(hit->normal.x, side, 1e-4f);
  // Diagonally down onto one post from far above.
  const Vec3 target = Vec3(side * (100.0f + 3.0f * 20.0f), 0.5f, side * 40.0f);
  const Vec3 from = target + Vec3(-30.0f * side, 60.0f, 20.0f * side);
  hit = physics.Raycast(from, target - from, 200.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "post20");
  EXPECT_NEAR(glm::distance(hit->point, target), 0.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Sides, FarStaticRayTest, ::testing::Values(1.0f, -1.0f));

// A static moved since the last step is met where it is now, even by a ray
// cast before the next step; and a near static in a later cell wins over a far
// hit on a long one whose bounds began in an earlier cell.
TEST_F(RaycastTest, MeetsStaticsWhereTheyAreNowAndTheNearestAcrossCells) {
  SceneObject* post = StaticBox("post", Vec3(0.0f, 0.0f, 50.0f));
  BodyBox("faraway", Vec3(-500.0f, 0.0f, 0.0f));
  Frames(1);
  post->GetTransform().SetPosition(Vec3(30.0f, 0.0f, 0.0f));
  auto hit = physics.Raycast(Vec3(20.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "post");
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);

  SceneObject* plank = StaticBox("plank", Vec3(106.0f, 0.0f, 0.0f), Vec3(0.2f, 1.0f, 12.0f));
  plank->GetTransform().SetEuler(Vec3(0.0f, 45.0f, 0.0f));  // bounds from x = 101.7: the first cell
  StaticBox("block", Vec3(104.8f, 0.0f, 0.0f));             // in the next cell, nearer on the ray
  hit = physics.Raycast(Vec3(100.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "block");
  EXPECT_NEAR(hit->distance, 4.3f, 1e-3f);
}

TEST_F(RaycastTest, HitsRigidBodiesAndSpheres) {
  SceneObject* ball = world.CreateObject("ball");
  ball->GetTransform().SetPosition(Vec3(0.0f, 10.0f, 0.0f));
  ball->AddComponent<SphereCollider>()->Radius = 2.0f;
  ball->AddComponent<Rigidbody>()->UseGravity = false;
  auto hit = physics.Raycast(Vec3(0.0f, 10.0f, -10.0f), kForward, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), ball);
  EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
}

TEST_F(RaycastTest, RefusesBadRaysWithAClearError) {
  StaticBox("floor", Vec3(0.0f), Vec3(4.0f, 1.0f, 4.0f));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Bad {
    Vec3 origin, direction;
    float length;
    const char* says;
  };
  for (const Bad& b :
       {Bad{Vec3(0.0f, 5.0f, 0.0f), kZero3, 10.0f, "direction"}, Bad{Vec3(0.0f, nan, 0.0f), kDown, 10.0f, "finite"},
        Bad{Vec3(0.0f, 5.0f, 0.0f), kDown, -1.0f, "length"}, Bad{Vec3(0.0f, 5.0f, 0.0f), kDown, nan, "length"}}) {
    ErrorCapture errors;
    EXPECT_FALSE(physics.Raycast(b.origin, b.direction, b.length));
    ASSERT_EQ(errors.Lines().size(), 1u) << b.says;
    EXPECT_TRUE(errors.Contains(b.says)) << errors.Lines()[0];
  }
  ErrorCapture errors;
  EXPECT_FALSE(physics.Raycast(Vec3(0.0f, 5.0f, 0.0f), kDown, 0.0f)) << "a ray of no length meets nothing";
  EXPECT_TRUE(errors.Lines().empty());
}

// Far but finite numbers are rays like any other: their length or dot product
// overflows, their coordinates do not (a line that fell for a long time).
TEST_F(RaycastTest, FarButFiniteRaysAreNotRefused) {
  StaticBox("floor", Vec3(0.0f), Vec3(4.0f, 1.0f, 4.0f));
  ErrorCapture errors;
  EXPECT_FALSE(physics.Raycast(Vec3(0.0f, -1e30f, 0.0f), kDown, 0.6f));
  EXPECT_FALSE(physics.Raycast(Vec3(1e25f, 5.0f, -1e25f), kDown, 10.0f));
  const auto longDirection = physics.Raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -3e38f, 0.0f), 10.0f);
  EXPECT_TRUE(errors.Lines().empty()) << errors.Lines()[0];
  ASSERT_TRUE(longDirection) << "a direction too long to measure is still a direction";
  EXPECT_NEAR(longDirection->distance, 4.5f, 1e-4f);
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// Sizes follow the object's world scale, also when it changes; Center turns and scales with the object.
TEST_F(RaycastTest, ShapesFollowScaleAndCentre) {
  SceneObject* parent = world.CreateObject("parent");
  parent->GetTransform().SetLocalScale(Vec3(3.0f));
  SceneObject* crate;
  {
    World::BuildScope scope(world);
    crate = world.CreateObject("crate", parent);
    crate->AddComponent<BoxCollider>()->Center = Vec3(0.0f, 1.0f, 0.0f);
  }
  // Box 3 units tall, centred 3 units above the object.
  auto hit = physics.Raycast(Vec3(0.0f, 20.0f, 0.0f), kDown, 40.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 4.5f, 1e-4f);
  parent->GetTransform().SetLocalScale(Vec3(1.0f));
  crate->GetTransform().SetLocalEuler(Vec3(0.0f, 0.0f, 90.0f));  // the centre offset now points along -x
  hit = physics.Raycast(Vec3(-1.0f, 20.0f, 0.0f), kDown, 40.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);

  SceneObject* ball = StaticSphere("ball", Vec3(10.0f, 0.0f, 0.0f), 0.5f);
  ball->GetTransform().SetLocalScale(Vec3(1.0f, 4.0f, 2.0f));
  hit = physics.Raycast(Vec3(10.0f, 0.0f, -10.0f), kForward, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 8.0f, 1e-4f) << "radius 0.5 times the largest scale, 4";

  // A mirrored object (negative scale) keeps shapes of the same extent.
  SceneObject* mirrored = StaticBox("mirrored", Vec3(20.0f, 0.0f, 0.0f));
  mirrored->GetTransform().SetLocalScale(Vec3(-2.0f, 1.0f, 1.0f));
  hit = physics.Raycast(Vec3(20.9f, 10.0f, 0.0f), kDown, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "mirrored");
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
  SceneObject* flipped = StaticSphere("flipped", Vec3(30.0f, 0.0f, 0.0f), 0.5f);
  flipped->GetTransform().SetLocalScale(Vec3(-3.0f, 1.0f, 1.0f));
  hit = physics.Raycast(Vec3(30.0f, 10.0f, 0.0f), kDown, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1.5f, 1e-4f);
  StaticSphere("negative", Vec3(40.0f, 0.0f, 0.0f), -0.5f);  // a radius typed with a sign
  hit = physics.Raycast(Vec3(40.0f, 10.0f, 0.0f), kDown, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace vx::test
