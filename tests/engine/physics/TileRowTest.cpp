// The game's main case: the line, a dynamic box under gravity moved by direct
// translation, runs over a row of unit floor tiles laid edge to edge.
#include "PhysicsFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace vx::test {
namespace {

struct TileRowCase {
  const char* name;
  Vec3 euler;         // the line's rotation while it moves along +x
  float heightNoise;  // every other tile sits this much higher, as float placement leaves them
};

class TileRowTest : public PhysicsTest, public ::testing::WithParamInterface<TileRowCase> {};

TEST_P(TileRowTest, LineSlidesOverSeamsWithoutCatchingOrLifting) {
  const TileRowCase& c = GetParam();
  constexpr int kTiles = 200;
  constexpr float kSpeed = 12.0f;  // units per second: the line's default speed factor 2.4 times 5
  for (int i = 0; i < kTiles; ++i)
    StaticBox(fmt::format("tile{}", i), Vec3(static_cast<float>(i), static_cast<float>(i % 2) * c.heightNoise, 0.0f));

  SceneObject* line = BodyBox("line", Vec3(0.0f, 1.0f + c.heightNoise, 0.0f));
  line->GetTransform().SetEuler(c.euler);
  Rigidbody* body = line->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  body->FreezeRotation = true;
  physics.SetGravity(Vec3(0.0f, -9.8f, 0.0f));
  Frames(60);
  const float rest = line->GetTransform().Position().y;
  log.clear();

  // As the line's own step does it: probe the ground, then move.
  const float probeLength = line->GetTransform().LocalScale().y * 0.5f + 0.1f;
  const int frameLimit = static_cast<int>(static_cast<float>(kTiles) / (kSpeed * kFrame)) + 60;
  float worstDrift = 0.0f;
  int airborneFrames = 0;
  int frames = 0;
  for (; line->GetTransform().Position().x < static_cast<float>(kTiles - 2) && frames < frameLimit; ++frames) {
    Frames(1);
    const Vec3 p = line->GetTransform().Position();
    if (!physics.Raycast(p, kDown, probeLength)) ++airborneFrames;
    worstDrift = std::max(worstDrift, std::abs(p.y - rest));
    line->GetTransform().TranslateWorld(Vec3(kSpeed * kFrame, 0.0f, 0.0f));
  }
  ASSERT_GE(line->GetTransform().Position().x, static_cast<float>(kTiles - 2)) << "a seam caught the line";
  EXPECT_EQ(airborneFrames, 0);
  EXPECT_LT(worstDrift, 0.01f) << "rest height " << rest;
  EXPECT_NEAR(line->GetTransform().Position().z, 0.0f, 1e-4f) << "the seams pushed the line sideways";
  if (c.heightNoise != 0.0f) return;  // the lower tiles of a noisy row are never touched

  // One begin and one end per tile passed, the next tile's begin before the previous tile's end.
  std::map<std::string, std::vector<ContactRecord>> byTile;
  for (const ContactRecord& r : log)
    if (r.self == "line") byTile[r.other].push_back(r);
  for (int i = 2; i < kTiles - 4; ++i) {  // tile 1 may be touched already while the line settles
    const auto& events = byTile[fmt::format("tile{}", i)];
    ASSERT_EQ(events.size(), 2u) << "tile" << i;
    EXPECT_EQ(events[0].hook, "CollisionBegin") << "tile" << i;
    EXPECT_EQ(events[1].hook, "CollisionEnd") << "tile" << i;
    const auto& next = byTile[fmt::format("tile{}", i + 1)];
    ASSERT_FALSE(next.empty()) << "tile" << i + 1;
    EXPECT_LT(next[0].frame, events[1].frame) << "tile" << i + 1 << " begins after tile" << i << " ends";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TileRowTest,
                         ::testing::Values(TileRowCase{"FacingTheRow", {0.0f, 90.0f, 0.0f}, 0.0f},
                                           TileRowCase{"CornerFirst", {0.0f, 45.0f, 0.0f}, 0.0f},
                                           TileRowCase{"UnevenByAMillimetre", {0.0f, 90.0f, 0.0f}, 0.001f},
                                           TileRowCase{"UnevenCornerFirst", {0.0f, 45.0f, 0.0f}, -0.001f}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

struct ObstacleCase {
  const char* name;
  float rise;       // how much higher than the floor the obstacle's top is
  bool linePasses;  // the line gets past it
};

class ObstacleTest : public PhysicsTest, public ::testing::WithParamInterface<ObstacleCase> {};

// The seam filter only redirects resting contacts: a wall still stops the line
// (a body moved by translation ends up pressed into it, as deep as one step's
// travel allows), while a step up within the slop is climbed smoothly.
TEST_P(ObstacleTest, SeamFilterLeavesRealHitsAlone) {
  const ObstacleCase& c = GetParam();
  for (int i = 0; i < 10; ++i) StaticBox(fmt::format("tile{}", i), Vec3(static_cast<float>(i), 0.0f, 0.0f));
  // The obstacle continues the row from x = 9.5 on, its top `rise` above the tiles'.
  StaticBox("obstacle", Vec3(14.5f, c.rise - 0.5f, 0.0f), Vec3(10.0f, 2.0f, 1.0f));
  SceneObject* line = BodyBox("line", Vec3(5.0f, 1.0f, 0.0f));
  BodyOf(line).FreezeRotation = true;
  Frames(30);
  for (int i = 0; i < 60; ++i) {
    line->GetTransform().TranslateWorld(Vec3(12.0f * kFrame, 0.0f, 0.0f));
    Frames(1);
  }
  const float x = line->GetTransform().Position().x;
  if (c.linePasses) {
    EXPECT_GT(x, 16.0f);
    EXPECT_NEAR(line->GetTransform().Position().y, 1.0f + c.rise, 0.01f);
  } else {
    EXPECT_LT(x, 10.0f) << "went through or over the obstacle";
    EXPECT_NEAR(line->GetTransform().Position().y, 1.0f, 0.01f);
    const auto begins = Entries("CollisionBegin", "line");
    ASSERT_FALSE(begins.empty());
    EXPECT_EQ(begins.back().other, "obstacle");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ObstacleTest,
                         ::testing::Values(ObstacleCase{"StepWithinTheSlop", 0.02f, true},
                                           ObstacleCase{"Wall", 1.5f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vx::test
