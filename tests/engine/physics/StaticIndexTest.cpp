// Static colliders live in a grid and join the Bullet world only near bodies.
#include "PhysicsFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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

// A far static moved into the line's path is filed where it now is before the
// line gets there, however many statics the course holds: a tile raised into a
// gap ahead of the line holds it up. The move reaches the physics through the
// tile's own transform, an ancestor's, a reparenting, or a later move of the
// new parent it was given while parked.
enum class Raise { OwnTransform, Ancestor, Reparent, NewParentRaised };

struct RaiseCase {
  const char* name;
  Raise how;
};

void PrintTo(const RaiseCase& c, std::ostream* out) { *out << c.name; }

class RaisedTileTest : public PhysicsTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(RaisedTileTest, LineLandsOnATileRaisedWhileFar) {
  constexpr int kStatics = 50000;
  constexpr int kRow = 100;  // the line's row along +x; the rest is scenery beside it
  constexpr int kGapFrom = 40, kGapTo = 42;
  constexpr float kParked = -60.0f;
  SceneObject* lift = nullptr;     // parent of the gap tiles when they move with it
  SceneObject* raised = nullptr;   // a parent already in place, for the reparenting
  SceneObject* carrier = nullptr;  // a parked parent the gap tiles are moved under, raised later
  std::vector<SceneObject*> gap;
  {
    World::BuildScope scope(world);
    lift = world.CreateObject("lift");
    lift->GetTransform().SetPosition(Vec3(0.0f, kParked, 0.0f));
    raised = world.CreateObject("raised");
    carrier = world.CreateObject("carrier");
    carrier->GetTransform().SetPosition(Vec3(0.0f, kParked, 0.0f));
    for (int i = 0; i < kStatics; ++i) {
      const bool inRow = i < kRow;
      const bool inGap = i >= kGapFrom && i <= kGapTo;
      const bool onLift = inGap && (GetParam().how == Raise::Ancestor || GetParam().how == Raise::Reparent);
      SceneObject* tile = world.CreateObject("tile", onLift ? lift : nullptr);
      if (inRow)
        tile->GetTransform().SetPosition(Vec3(static_cast<float>(i), inGap ? kParked : 0.0f, 0.0f));
      else
        tile->GetTransform().SetPosition(Vec3(static_cast<float>(i % 500), 0.0f, 10.0f + static_cast<float>(i / 500)));
      tile->AddComponent<BoxCollider>();
      if (inGap) gap.push_back(tile);
    }
  }
  SceneObject* line = BodyBox("line", Vec3(0.0f, 1.0f, 0.0f));
  BodyOf(line).FreezeRotation = true;
  ASSERT_EQ(physics.GetCounts().staticColliders, static_cast<size_t>(kStatics));

  float lowest = 1.0f;
  for (int frame = 0; frame < 300; ++frame) {
    if (frame == 30 && GetParam().how == Raise::NewParentRaised)
      for (SceneObject* tile : gap) tile->SetParent(carrier, true);
    if (frame == 60) {  // the line is near x = 12, the gap 28 units ahead
      switch (GetParam().how) {
        case Raise::OwnTransform:
          for (SceneObject* tile : gap) tile->GetTransform().TranslateWorld(Vec3(0.0f, -kParked, 0.0f));
          break;
        case Raise::Ancestor:
          lift->GetTransform().SetPosition(Vec3(0.0f));
          break;
        case Raise::Reparent:
          for (SceneObject* tile : gap) tile->SetParent(raised, false);
          break;
        case Raise::NewParentRaised:
          carrier->GetTransform().SetPosition(Vec3(0.0f));
          break;
      }
    }
    line->GetTransform().TranslateWorld(Vec3(12.0f * kFrame, 0.0f, 0.0f));
    Frames(1);
    lowest = std::min(lowest, line->GetTransform().Position().y);
  }
  EXPECT_GT(line->GetTransform().Position().x, 55.0f);
  EXPECT_NEAR(lowest, 1.0f, 0.02f) << "fell into the gap: the raised tiles were not found in time";
}

INSTANTIATE_TEST_SUITE_P(Ways, RaisedTileTest,
                         ::testing::Values(RaiseCase{"OwnTransform", Raise::OwnTransform},
                                           RaiseCase{"Ancestor", Raise::Ancestor},
                                           RaiseCase{"Reparent", Raise::Reparent},
                                           RaiseCase{"NewParentRaised", Raise::NewParentRaised}),
                         [](const auto& row) { return std::string(row.param.name); });

// A falling body brings in what lies below it, not what it falls past: after a
// long fall beside a wall of statics it lands on the floor below, having
// simulated only the floor.
TEST_F(StaticIndexTest, AFallingBodyLooksAlongItsFall) {
  StaticBox("floor", Vec3(0.0f, -1.0f, 0.0f), Vec3(6.0f, 2.0f, 6.0f));
  for (int i = 0; i < 100; ++i)
    StaticBox(fmt::format("wall{}", i), Vec3(3.0f, 2.0f + 3.0f * static_cast<float>(i), 0.0f));
  SceneObject* body = BodyBox("body", Vec3(0.0f, 320.0f, 0.0f));
  BodyOf(body).FreezeRotation = true;
  size_t most = 0;
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    most = std::max(most, physics.GetCounts().staticsSimulated);
  }
  EXPECT_NEAR(body->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_LE(most, 3u) << "statics beside the fall were simulated";
  EXPECT_EQ(Entries("CollisionBegin", "body").size(), 1u);
}

}  // namespace
}  // namespace vx::test
