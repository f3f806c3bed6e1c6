// Static colliders live in a grid and join the Bullet world only near bodies.
#include "PhysicsFixture.h"

#include <fmt/format.h>

namespace vx::test {
namespace {

using StaticIndexTest = PhysicsTest;

TEST_F(StaticIndexTest, OnlyStaticsNearABodyAreSimulated) {
  for (int i = 0; i < 1000; ++i) StaticBox(fmt::format("tile{}", i), Vec3(static_cast<float>(i), 0.0f, 0.0f));
  SceneObject* line = BodyBox("line", Vec3(0.0f, 1.0f, 0.0f));
  BodyOf(line).FreezeRotation = true;
  Frames(10);
  EXPECT_EQ(physics.GetCounts().staticColliders, 1000u);
  const size_t near = physics.GetCounts().staticsSimulated;
  EXPECT_GT(near, 0u);
  EXPECT_LT(near, 20u);

  // Far down the row the body still stands on tiles, and those behind have left.
  for (int i = 0; i < 600; ++i) {
    line->GetTransform().TranslateWorld(Vec3(12.0f * kFrame, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_NEAR(line->GetTransform().Position().y, 1.0f, 0.01f);
  EXPECT_LT(physics.GetCounts().staticsSimulated, 30u);
  EXPECT_TRUE(physics.Raycast(line->GetTransform().Position(), kDown, 0.6f));
}

// A far static moved by its transform, resized by its fields, or turned into a
// trigger is caught up with before a body can touch it.
TEST_F(StaticIndexTest, FollowsDirectChangesOfStatics) {
  for (int i = 0; i < 2000; ++i) StaticBox(fmt::format("far{}", i), Vec3(500.0f + static_cast<float>(i), 0.0f, 300.0f));
  SceneObject* slab = StaticBox("slab", Vec3(300.0f, 0.0f, 300.0f));
  SceneObject* body = BodyBox("body", Vec3(0.0f, 30.0f, 0.0f));
  Frames(2);
  BoxCollider* box = slab->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  slab->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
  box->Size = Vec3(6.0f, 1.0f, 6.0f);
  Frames(200);
  EXPECT_NEAR(body->GetTransform().Position().y, 1.0f, 0.01f) << "landed on the moved slab";

  // Resized under the resting body: it is pushed up onto the thicker slab at once.
  box->Size = Vec3(6.0f, 2.0f, 6.0f);
  Frames(20);
  EXPECT_NEAR(body->GetTransform().Position().y, 1.5f, 0.01f);

  box->IsTrigger = true;
  Frames(30);
  EXPECT_LT(body->GetTransform().Position().y, 1.0f) << "falls through a trigger";
  EXPECT_FALSE(Entries("TriggerEnter", "body").empty());
}

TEST_F(StaticIndexTest, HugeStaticsAreAlwaysSimulated) {
  StaticBox("ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(2000.0f, 1.0f, 2000.0f));
  SceneObject* body = BodyBox("body", Vec3(700.0f, 5.0f, -600.0f));
  Frames(120);
  EXPECT_EQ(physics.GetCounts().staticsSimulated, 1u);
  EXPECT_NEAR(body->GetTransform().Position().y, 0.5f, 0.01f);
}

TEST_F(StaticIndexTest, ARigidBodyAddedLaterTakesOverTheStaticCollider) {
  StaticBox("floor", Vec3(0.0f, 0.0f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));
  SceneObject* crate = StaticBox("crate", Vec3(0.0f, 5.0f, 0.0f));
  Frames(5);
  EXPECT_EQ(crate->GetTransform().Position().y, 5.0f);
  Listen(*crate);
  crate->AddComponent<Rigidbody>();
  EXPECT_EQ(physics.GetCounts().staticColliders, 1u);
  Frames(90);
  EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.01f);
  EXPECT_EQ(Entries("CollisionBegin", "crate").size(), 1u);

  // Without its rigid body it stays where it is, as a static collider again.
  BodyOf(crate).SetEnabled(false);
  EXPECT_EQ(physics.GetCounts().bodies, 0u);
  EXPECT_EQ(physics.GetCounts().staticColliders, 2u);
  Frames(5);
  EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.01f);
}

}  // namespace
}  // namespace vx::test
