#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstring>

namespace vx::test {
namespace {

using RigidbodyTest = PhysicsTest;

struct GravityCase {
  const char* name;
  Vec3 gravity;
  bool kinematic;
  bool useGravity;
  float expectedVelocityY;  // after one second, from rest
};

class GravityTest : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityTest, MovesBodiesAsSetAtAnyTime) {
  const GravityCase& c = GetParam();
  SceneObject* box = BodyBox("box", Vec3(0.0f, 50.0f, 0.0f));
  Rigidbody& body = BodyOf(box);
  body.IsKinematic = c.kinematic;
  body.UseGravity = c.useGravity;
  Frames(10);  // set after the body has been simulated for a while
  physics.SetGravity(c.gravity);
  EXPECT_EQ(physics.Gravity(), c.gravity);
  const float y0 = box->GetTransform().Position().y;
  const float v0 = body.Velocity().y;
  Frames(60);
  EXPECT_NEAR(body.Velocity().y - v0, c.expectedVelocityY, 1e-3f);
  const float dy = box->GetTransform().Position().y - y0;
  if (c.expectedVelocityY > 0.0f) {
    EXPECT_GT(dy, 0.0f);
  } else if (c.expectedVelocityY < 0.0f) {
    EXPECT_LT(dy, 0.0f);
  } else {
    EXPECT_EQ(dy, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GravityTest,
                         ::testing::Values(GravityCase{"Down", {0.0f, -9.8f, 0.0f}, false, true, -9.8f},
                                           GravityCase{"UpwardsRises", {0.0f, 10.0f, 0.0f}, false, true, 10.0f},
                                           GravityCase{"KinematicDoesNotFall", {0.0f, -9.8f, 0.0f}, true, true, 0.0f},
                                           GravityCase{"WithoutGravity", {0.0f, -9.8f, 0.0f}, false, false, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RigidbodyTest, VelocityChangeIsExactWhateverTheMass) {
  for (float mass : {0.01f, 1.0f, 250.0f}) {
    SCOPED_TRACE(mass);
    SceneObject* box = BodyBox(fmt::format("box{}", mass), Vec3(mass * 10.0f, 20.0f, 0.0f));
    Rigidbody& body = BodyOf(box);
    body.Mass = mass;
    Frames(5);  // falling already
    const Vec3 before = body.Velocity();
    body.AddVelocityChange(Vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(body.Velocity().y, before.y + 5.0f);
    EXPECT_EQ(body.Velocity().x, before.x);
    Frames(1);
    EXPECT_NEAR(body.Velocity().y, before.y + 5.0f - 9.81f * kFrame, 1e-4f) << "mass changed the kick";
  }
}

TEST_F(RigidbodyTest, DirectMovesReachTheSimulationBeforeTheNextStep) {
  SceneObject* box = BodyBox("box", Vec3(0.0f, 10.0f, 0.0f));
  Rigidbody& body = BodyOf(box);
  Frames(30);
  const float falling = body.Velocity().y;
  ASSERT_LT(falling, -4.0f);

  // A teleport keeps the velocity; the body goes on falling from the new place.
  box->GetTransform().SetPosition(Vec3(40.0f, 80.0f, -7.0f));
  Frames(1);
  const Vec3 p = box->GetTransform().Position();
  EXPECT_EQ(p.x, 40.0f);
  EXPECT_EQ(p.z, -7.0f);
  EXPECT_NEAR(p.y, 80.0f + (falling - 9.81f * kFrame) * kFrame, 1e-3f);
  EXPECT_NEAR(body.Velocity().y, falling - 9.81f * kFrame, 1e-4f);

  // What the simulation sees is where the transform was put: a ray from above meets it there.
  auto hit = physics.Raycast(Vec3(40.0f, 100.0f, -7.0f), kDown, 50.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, box->GetTransform().Position().y + 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsParent) {
  SceneObject* platform = world.CreateObject("platform");
  SceneObject* rider = BodyBox("rider", Vec3(3.0f, 5.0f, 0.0f));
  Rigidbody& body = BodyOf(rider);
  body.IsKinematic = true;
  rider->SetParent(platform);
  for (int i = 1; i <= 30; ++i) {
    platform->GetTransform().SetLocalPosition(Vec3(0.0f, -0.1f * static_cast<float>(i), 0.0f));
    Frames(1);
  }
  EXPECT_NEAR(rider->GetTransform().Position().y, 2.0f, 1e-5f);
  auto hit = physics.Raycast(Vec3(3.0f, 10.0f, 0.0f), kDown, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-4f);

  // Let go: it keeps its world pose and falls from there.
  rider->SetParent(nullptr);
  body.IsKinematic = false;
  Frames(10);
  EXPECT_LT(rider->GetTransform().Position().y, 2.0f);
}

// A body switched to kinematic drops its velocity (and ignores one set
// meanwhile), so when let go it falls from rest.
TEST_F(RigidbodyTest, AKinematicSpellStartsTheBodyAgainFromRest) {
  SceneObject* box = BodyBox("box", Vec3(0.0f, 50.0f, 0.0f));
  Rigidbody& body = BodyOf(box);
  Frames(20);
  ASSERT_LT(body.Velocity().y, -3.0f);
  body.IsKinematic = true;
  Frames(1);
  body.SetVelocity(Vec3(0.0f, 20.0f, 0.0f));
  EXPECT_EQ(body.Velocity(), kZero3);
  const float heldAt = box->GetTransform().Position().y;
  Frames(5);
  EXPECT_EQ(box->GetTransform().Position().y, heldAt);
  body.IsKinematic = false;
  Frames(10);
  EXPECT_NEAR(body.Velocity().y, -9.81f * 10.0f * kFrame, 1e-3f);
}

// A body taken out (object deactivated) keeps its velocity and goes on with it
// when it comes back.
TEST_F(RigidbodyTest, VelocityOutlivesABodyTakenOutOfTheSimulation) {
  SceneObject* box = BodyBox("box", Vec3(0.0f, 50.0f, 0.0f));
  Rigidbody& body = BodyOf(box);
  Frames(20);
  const Vec3 falling = body.Velocity();
  ASSERT_LT(falling.y, -3.0f);
  box->SetActive(false);
  Frames(3);
  EXPECT_EQ(body.Velocity(), falling);
  box->SetActive(true);
  Frames(1);
  EXPECT_NEAR(body.Velocity().y, falling.y - 9.81f * kFrame, 1e-4f);
}

// A trigger shape on a body overlaps solids without being stopped by them,
// whether it was a trigger from the start or switched to one later.
TEST_F(RigidbodyTest, ATriggerBodyPassesThroughSolids) {
  StaticBox("floor", Vec3(0.0f, 0.0f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
  {
    World::BuildScope scope(world);
    SceneObject* o = world.CreateObject("ghost");
    o->GetTransform().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
    o->AddComponent<BoxCollider>()->IsTrigger = true;
    o->AddComponent<Rigidbody>();
    Listen(*o);
  }
  SceneObject* switched = BodyBox("switched", Vec3(4.0f, 3.0f, 0.0f));
  switched->GetComponent<BoxCollider>()->IsTrigger = true;
  SceneObject* solid = BodyBox("solid", Vec3(-4.0f, 3.0f, 0.0f));
  Frames(90);
  EXPECT_LT(world.FindObjectByName("ghost")->GetTransform().Position().y, -1.0f);
  EXPECT_LT(switched->GetTransform().Position().y, -1.0f);
  EXPECT_NEAR(solid->GetTransform().Position().y, 1.0f, 0.02f);
  EXPECT_EQ(Entries("TriggerEnter", "ghost").size(), 1u);
  EXPECT_EQ(Entries("TriggerEnter", "switched").size(), 1u);
  EXPECT_TRUE(Entries("CollisionBegin", "ghost").empty());
}

// A collider's centre is where the body is simulated; the object's own pose
// stays where it was, offset by the centre.
TEST_F(RigidbodyTest, ABodyIsSimulatedAtItsCollidersCentre) {
  StaticBox("floor", Vec3(0.0f, 0.0f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
  SceneObject* box = BodyBox("box", Vec3(0.0f, 3.0f, 0.0f));
  box->GetComponent<BoxCollider>()->Center = Vec3(2.0f, 1.0f, 0.0f);
  BodyOf(box).FreezeRotation = true;
  Frames(120);
  const Vec3 p = box->GetTransform().Position();
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, 0.0f, 0.02f);  // its box (one unit up) rests on the floor
  auto hit = physics.Raycast(Vec3(2.0f, 10.0f, 0.0f), kDown, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "box");
}

class FreezeRotationTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FreezeRotationTest, KeepsABodyUprightOnAnEdge) {
  const bool freeze = GetParam();
  StaticBox("ledge", Vec3(0.0f, 0.0f, 0.0f));
  SceneObject* box = BodyBox("box", Vec3(0.8f, 2.0f, 0.0f));  // mostly beyond the ledge: it tips if it can
  BodyOf(box).FreezeRotation = freeze;
  const Quat start = box->GetTransform().Rotation();
  Frames(90);
  const float turned = glm::degrees(glm::angle(glm::inverse(start) * box->GetTransform().Rotation()));
  if (freeze) {
    EXPECT_EQ(box->GetTransform().Rotation(), start);
    // Upright in the simulation too: it rests on the ledge instead of rolling off.
    EXPECT_NEAR(box->GetTransform().Position().y, 1.0f, 0.02f);
  } else {
    EXPECT_GT(turned, 10.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Both, FreezeRotationTest, ::testing::Bool());

TEST_F(RigidbodyTest, CopiesOfATemplateAreSeparateBodies) {
  SceneObject* tmpl = world.CreateTemplate("cube");
  tmpl->AddComponent<BoxCollider>();
  tmpl->AddComponent<Rigidbody>();
  SceneObject* a = world.Copy(*tmpl, Vec3(0.0f, 10.0f, 0.0f), kIdentityRotation);
  SceneObject* b = world.Copy(*tmpl, Vec3(5.0f, 10.0f, 0.0f), kIdentityRotation);
  BodyOf(a).SetVelocity(Vec3(0.0f, 20.0f, 0.0f));
  Frames(10);
  EXPECT_GT(a->GetTransform().Position().y, 10.0f);
  EXPECT_LT(b->GetTransform().Position().y, 10.0f);
  EXPECT_EQ(tmpl->GetTransform().Position(), kZero3) << "the template itself is never simulated";
  EXPECT_EQ(physics.GetCounts().bodies, 2u);
}

TEST_F(RigidbodyTest, RefusesAMassThatIsNotAboveZero) {
  SceneObject* box = BodyBox("crate", Vec3(0.0f, 10.0f, 0.0f));
  ErrorCapture errors;
  BodyOf(box).Mass = 0.0f;
  Frames(10);
  ASSERT_EQ(errors.Lines().size(), 1u);
  EXPECT_TRUE(errors.Contains("\"crate\"")) << errors.Lines()[0];
  EXPECT_TRUE(errors.Contains("Mass")) << errors.Lines()[0];
  EXPECT_LT(box->GetTransform().Position().y, 10.0f) << "it goes on as a dynamic body";
}

// Two runs of the same scene give the same poses, bit for bit.
TEST(PhysicsDeterminism, SameRunTwiceGivesIdenticalPoses) {
  const auto run = [] {
    World world;
    world.AddSubsystem<Physics>();
    {
      World::BuildScope scope(world);
      world.CreateObject("floor")->AddComponent<BoxCollider>()->Size = Vec3(20.0f, 1.0f, 20.0f);
      for (int i = 0; i < 24; ++i) {
        SceneObject* cube = world.CreateObject(fmt::format("cube{}", i));
        cube->GetTransform().SetPosition(Vec3(0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                                              0.2f * static_cast<float>(i % 4)));
        cube->GetTransform().SetEuler(Vec3(7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0.0f));
        cube->AddComponent<BoxCollider>()->Size = Vec3(0.5f);
        cube->AddComponent<Rigidbody>();
      }
    }
    for (int i = 0; i < 240; ++i) world.Frame(1.0f / 60.0f);
    std::vector<float> poses;
    for (size_t i = 0; i < world.RootCount(); ++i) {
      const Transform& t = world.Root(i).GetTransform();
      const Vec3 p = t.Position();
      const Quat q = t.Rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return poses;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_LT(first[7 * 5 + 1], 1.0f + 1.1f * 5.0f) << "the cubes did fall";
}

}  // namespace
}  // namespace vx::test
