#include "LineFixture.h"

#include "engine/core/Random.h"
#include "game/Basic/ObjectFollower.h"
#include "game/Basic/ProgressRecords.h"
#include "game/Basic/RoadMaker.h"
#include "game/Basic/ScaleSelf.h"

#include <gtest/gtest.h>

namespace VornexTemplate::Basic::test {
namespace {

TEST(ProgressRecordsTest, KeysArePlainDecimalIdsWithTheirSuffix) {
  EXPECT_EQ(ProgressRecords::Key(7, ProgressRecords::kPercentage), "7Percentage");
  EXPECT_EQ(ProgressRecords::Key(-2, ProgressRecords::kDiamondCount), "-2DiamondCount");
  EXPECT_EQ(ProgressRecords::Key(0, ProgressRecords::kCrownCount), "0CrownCount");
  EXPECT_EQ(ProgressRecords::Key(10, ProgressRecords::kPerfect), "10_Perfect_HasCrown");
}

TEST(ObjectFollowerTest, ConvergesOnTheOffsetWithoutOvershootAndTurnsOnceAtStart) {
  vx::World world;
  vx::SceneObject* target = world.CreateObject("Target");
  target->GetTransform().SetPosition({10, 0, 0});
  ObjectFollower* follower;
  {
    vx::World::BuildScope build(world);
    follower = world.CreateObject("Follower")->AddComponent<ObjectFollower>();
    follower->FollowObject = target;
    follower->Position = {0, 2, -3};
    follower->Rotation = {0, 90, 0};
  }
  for (int i = 0; i < 600; ++i) {
    world.Frame(1.0f / 60);
    EXPECT_LE(follower->GetTransform().Position().x, 10.0f + 1e-5f);
  }
  const vx::Vec3 p = follower->GetTransform().Position();
  EXPECT_NEAR(p.x, 10.0f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-3f);
  EXPECT_NEAR(p.z, -3.0f, 1e-3f);
  EXPECT_NEAR(follower->GetTransform().Euler().y, 90.0f, 1e-3f);  // once, not every frame
}

TEST(RoadMakerTest, LaysOneWidenedPieceBelowTheBodyPerTap) {
  LineFixture f;
  vx::SceneObject* road = f.world.CreateTemplate("Road");
  auto* maker = f.line->Object().AddComponent<RoadMaker>();
  maker->cube = road;
  maker->roadWidth = 0.5f;
  f.Frame(2);
  f.Tap();  // starts the run
  f.Frame(3);

  // A tap on the ground: the maker runs first, sees the latch clear, lays one piece.
  vx::SceneObject* body = f.line->LineBody.Get();
  const vx::SceneObject* beforeTap = maker->road.Get();
  f.PressPointer();
  f.Frame();
  ASSERT_TRUE(maker->road);
  ASSERT_NE(maker->road.Get(), beforeTap);
  const vx::Transform& piece = maker->road->GetTransform();
  const vx::Vec3 bodyScale = body->GetTransform().LocalScale();
  EXPECT_NEAR(piece.LocalScale().x, bodyScale.x + 0.5f, 1e-5f);
  EXPECT_EQ(piece.LocalScale().y, 1.0f);
  // The same press turned the line, so that piece stopped growing as the road was laid.
  EXPECT_NE(f.line->LineBody.Get(), body);
  EXPECT_NEAR(piece.LocalScale().z, bodyScale.z + 0.5f, 1e-5f);
  EXPECT_NEAR(piece.Position().y, body->GetTransform().Position().y - 1.0f, 1e-5f);

  // Holding on: the latch stays set, nothing more is laid.
  vx::SceneObject* first = maker->road.Get();
  f.Frame(30);
  EXPECT_EQ(maker->road.Get(), first);
}

// Until the start the line's body is its template: presses on the platform
// (the line held, its component off) and the start tap itself lay nothing.
TEST(RoadMakerTest, LaysNothingBeforeTheRunStarts) {
  LineFixture f;
  auto* maker = f.line->Object().AddComponent<RoadMaker>();
  maker->cube = f.world.CreateTemplate("Road");
  f.line->SetEnabled(false);
  f.Frame(2);
  f.PressPointer();
  f.Frame(10);  // held while the line waits
  f.ReleasePointer();
  f.Frame();
  f.PressSpace();
  f.Frame();
  EXPECT_FALSE(maker->road);
  f.line->SetEnabled(true);
  f.Frame();
  f.Tap();  // starts the run
  EXPECT_TRUE(f.line->start);
  EXPECT_FALSE(maker->road);
}

TEST(ScaleSelfTest, ShrinksToNothingBetweenItsEarliestAndLatestTimes) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    LineFixture f;
    vx::Random::Seed(seed);
    vx::SceneObject* thing = f.world.CreateObject("Thing");
    thing->AddComponent<ScaleSelf>();
    int firstShrink = -1;
    for (int frame = 1; frame <= 6 * 60; ++frame) {
      f.Frame();
      if (firstShrink < 0 && thing->GetTransform().LocalScale().x < 1.0f) firstShrink = frame;
    }
    EXPECT_GE(firstShrink, static_cast<int>(2.25 * 60));
    EXPECT_EQ(thing->GetTransform().LocalScale(), vx::Vec3(0, 0, 0));
  }
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
