#include "LineFixture.h"

#include "engine/core/Random.h"
#include "engine/math/Interpolation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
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
  target->GetTransform().SetEuler({0, 90, 0});  // turned: the offset stays on the world axes
  ObjectFollower* follower;
  {
    vx::World::BuildScope build(world);
    vx::SceneObject* o = world.CreateObject("Follower");
    o->GetTransform().SetEuler({0, 30, 0});  // as authored: the start turn adds to it
    follower = o->AddComponent<ObjectFollower>();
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
  EXPECT_NEAR(follower->GetTransform().Euler().y, 120.0f, 1e-3f);  // once, not every frame
}

// The smoothing time is SmoothTime x (frame delta x 45): 0.375 s at 60 frames
// per second, 0.75 s at 30.
TEST(ObjectFollowerTest, ItsSmoothingTimeGrowsWithTheFrameTime) {
  const struct { float delta, smoothing; } cases[] = {{1.0f / 60, 0.375f}, {1.0f / 30, 0.75f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delta);
    vx::World world;
    vx::SceneObject* target = world.CreateObject("Target");
    target->GetTransform().SetPosition({10, 0, 0});
    auto* follower = world.CreateObject("Follower")->AddComponent<ObjectFollower>();
    follower->FollowObject = target;
    follower->Position = {0, 1, 0};
    vx::Vec3 position{0, 0, 0}, velocity{0, 0, 0};
    for (int frame = 0; frame < 5; ++frame) {
      world.Frame(c.delta);
      position = vx::SmoothDamp(position, {10, 1, 0}, velocity, c.smoothing, c.delta);
      const vx::Vec3 p = follower->GetTransform().Position();
      EXPECT_NEAR(p.x, position.x, 1e-5f) << "frame " << frame;
      EXPECT_NEAR(p.y, position.y, 1e-5f) << "frame " << frame;
      EXPECT_NEAR(follower->Velocity.x, velocity.x, 1e-4f) << "frame " << frame;
    }
  }
}

// Moving fast towards its target, the follower would pass it: it stops on it.
TEST(ObjectFollowerTest, AStepThatWouldOvershootLandsOnTheTarget) {
  vx::World world;
  vx::SceneObject* target = world.CreateObject("Target");
  target->GetTransform().SetPosition({1, 0, 0});
  auto* follower = world.CreateObject("Follower")->AddComponent<ObjectFollower>();
  follower->FollowObject = target;
  follower->Velocity = {300, 0, 0};
  world.Frame(1.0f / 60);
  EXPECT_EQ(follower->GetTransform().Position(), vx::Vec3(1, 0, 0));
  EXPECT_EQ(follower->Velocity, vx::Vec3(0, 0, 0));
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
  body->GetTransform().SetLocalScale(body->GetTransform().LocalScale() * vx::Vec3(1, 0.4f, 1));  // a flat piece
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

// A piece takes the body piece's rotation; with turning off the line never
// sets its latch, so a held pointer lays a piece in every frame.
TEST(RoadMakerTest, FollowsTheBodysRotationAndLaysAPiecePerFrameWhileHeldWithTurningOff) {
  LineFixture f;
  auto* maker = f.line->Object().AddComponent<RoadMaker>();
  maker->cube = f.world.CreateTemplate("Road");
  f.Frame(2);
  f.Tap();
  f.Frame(2);
  f.line->mainObjects.EnableTurn = false;
  f.line->LineBody->GetTransform().SetEuler({0, 30, 0});  // a body piece turned some other way
  f.PressPointer();
  std::vector<const vx::SceneObject*> laid;
  for (int frame = 0; frame < 5; ++frame) {
    f.Frame();
    laid.push_back(maker->road.Get());
  }
  for (size_t i = 0; i < laid.size(); ++i) {
    ASSERT_NE(laid[i], nullptr);
    if (i > 0) {
      EXPECT_NE(laid[i], laid[i - 1]) << "frame " << i;
    }
    EXPECT_NEAR(laid[i]->GetTransform().Euler().y, 30.0f, 1e-3f);
    EXPECT_EQ(laid[i]->GetTransform().LocalScale().x, 1.0f);  // the default width adds nothing
  }
  EXPECT_EQ(f.line->mainObjects.Forward, vx::Vec3(0, 90, 0));

  // Released: nothing; a space press lays one piece in its frame only.
  f.ReleasePointer();
  f.Frame(2);
  const vx::SceneObject* last = maker->road.Get();
  f.PressSpace();
  f.Frame();
  EXPECT_NE(maker->road.Get(), last);
  last = maker->road.Get();
  f.Frame(3);
  EXPECT_EQ(maker->road.Get(), last);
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

// Two draws from the shared generator: the first sets the delay (3 s +- 0.75),
// the second the duration (1.5 s +- 0.75); the shrink uses the default ease.
TEST(ScaleSelfTest, DrawsItsDelayAndThenItsDurationAndShrinksWithTheDefaultEase) {
  for (uint64_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    vx::Random::Seed(seed);
    const float delay = 3.0f + vx::Random::Range(-0.75f, 0.75f);
    const float duration = 1.5f + vx::Random::Range(-0.75f, 0.75f);
    vx::Random::Seed(seed);
    vx::World world;
    world.AddSubsystem<vx::Tweens>();
    vx::SceneObject* thing = world.CreateObject("Thing");
    thing->GetTransform().SetLocalScale({2, 2, 2});
    thing->AddComponent<ScaleSelf>();
    constexpr float kFrame = 1.0f / 60;
    int first = -1;
    for (int frame = 1; frame <= 7 * 60; ++frame) {
      world.Frame(kFrame);
      const float x = thing->GetTransform().LocalScale().x;
      if (first < 0 && x < 2.0f) first = frame;
      if (first < 0) continue;
      // The call comes in the frame its delay ends; the tween steps in that frame too.
      const float expected = 2.0f * (1.0f - vx::ApplyEase(vx::kDefaultEase, (frame - first + 1) * kFrame / duration));
      EXPECT_NEAR(x, expected, 1e-4f) << "frame " << frame;
    }
    // Started in the first frame (game time 1/60): due from then plus its delay.
    EXPECT_GE(first * kFrame, kFrame + delay - 1e-4f);
    EXPECT_LT(first * kFrame, 2 * kFrame + delay + 1e-4f);
    EXPECT_EQ(thing->GetTransform().LocalScale(), vx::Vec3(0, 0, 0));
  }
}

}  // namespace
}  // namespace VornexTemplate::Basic::test
