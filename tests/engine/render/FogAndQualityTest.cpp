#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/AntiAliasing.h"
#include "engine/render/Environment.h"
#include "engine/render/Fog.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace vx {
namespace {

TEST(Fog, VisibilityByFormula) {
  struct Case {
    FogMode mode;
    float distance;
    float expected;
  };
  // Fog runs from 10 to 60 with density 0.02. Linear at 35 is (60 - 35) / 50 = 0.5. At 50, density
  // times distance is 1, so both exponential modes give exp(-1); at 100 it is 2, and squaring
  // makes that exp(-4).
  const Case cases[] = {
      {FogMode::Linear, 0.0f, 1.0f},
      {FogMode::Linear, 10.0f, 1.0f},  // before start
      {FogMode::Linear, 35.0f, 0.5f},
      {FogMode::Linear, 60.0f, 0.0f},
      {FogMode::Linear, 100.0f, 0.0f},
      {FogMode::Exponential, 50.0f, std::exp(-1.0f)},
      {FogMode::ExponentialSquared, 50.0f, std::exp(-1.0f)},
      {FogMode::ExponentialSquared, 100.0f, std::exp(-4.0f)},
  };
  for (const Case& c : cases) {
    Fog fog;
    fog.enabled = true;
    fog.mode = c.mode;
    fog.start = 10.0f;
    fog.end = 50.0f + 10.0f;
    fog.density = 0.02f;
    EXPECT_NEAR(fog.Visibility(c.distance), c.expected, 1e-5f)
        << "mode " << static_cast<int>(c.mode) << " at " << c.distance;
  }
  // Linear fog that starts where it ends is a wall: clear before it, solid from it on.
  Fog wall{.enabled = true, .mode = FogMode::Linear, .start = 20.0f, .end = 20.0f};
  // The linear formula divides by end minus start, which is zero here, so this case needs a rule
  // of its own; at exactly 20 the fog is already solid.
  EXPECT_EQ(wall.Visibility(19.0f), 1.0f);
  EXPECT_EQ(wall.Visibility(20.0f), 0.0f);
  EXPECT_EQ(wall.Visibility(30.0f), 0.0f);
  Fog off;
  off.enabled = false;
  EXPECT_EQ(off.Visibility(1000.0f), 1.0f);
}

struct QualityFile : ::testing::Test {
  std::filesystem::path file;
  void SetUp() override {
    file = std::filesystem::temp_directory_path() /
           ("vx_quality_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A file left by an aborted run would otherwise be read as a saved level.
    std::filesystem::remove(file);
  }
  void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(QualityFile, CurrentLevelSurvivesARestart) {
  // Level 5 must exist, or SetLevel(5) below would be clamped and the test would check another
  // level.
  ASSERT_GE(QualitySettings::kLevelCount, 6);
  {
    QualitySettings q(file);
    EXPECT_EQ(q.CurrentLevel(), QualitySettings::kDefaultLevel);
    q.SetLevel(5);
  }
  QualitySettings again(file);
  EXPECT_EQ(again.CurrentLevel(), 5);
  again.SetLevel(42);
  EXPECT_EQ(again.CurrentLevel(), 5) << "clamped to the last level";
  again.SetLevel(-3);
  // Read by a new object while the old one is still alive, so SetLevel itself must write the file
  // and not leave it to the destructor. The level saved is the clamped 0, not -3.
  EXPECT_EQ(QualitySettings(file).CurrentLevel(), 0);
}

// A device's first level (a phone's) holds until the player picks one; once picked, the pick wins.
TEST_F(QualityFile, TheFirstLevelHoldsUntilThePlayerPicks) {
  EXPECT_EQ(QualitySettings(file, 1).CurrentLevel(), 1);
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing picked, nothing written";
  EXPECT_EQ(QualitySettings(file, 99).CurrentLevel(), QualitySettings::kLevelCount - 1);
  QualitySettings(file, 1).SetLevel(4);
  EXPECT_EQ(QualitySettings(file, 1).CurrentLevel(), 4);
  std::ofstream(file) << "not a level";
  ErrorCapture errors;
  EXPECT_EQ(QualitySettings(file, 2).CurrentLevel(), 2);
}

TEST_F(QualityFile, UnreadableFileGivesTheDefaultAndOneError) {
  // Words, and levels there are none of (a file edited by hand, or from a later version).
  for (const std::string text : {"ultra please", "6", "-1"}) {
    SCOPED_TRACE(text);
    // Replaces the previous text, and closes at the end of the statement so that the constructor
    // below sees it.
    std::ofstream(file) << text;
    ErrorCapture errors;
    QualitySettings q(file);
    EXPECT_EQ(q.CurrentLevel(), QualitySettings::kDefaultLevel);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(errors.Contains(file.string()));
  }
}

TEST(QualityLevels, RiseInCost) {
  const auto& levels = QualitySettings::Levels();
  for (size_t i = 1; i < levels.size(); ++i) {
    // Neighbouring levels may be equal in a setting, but none may drop below the level before it.
    EXPECT_GE(levels[i].renderScale, levels[i - 1].renderScale);
    EXPECT_GE(levels[i].antiAliasing, levels[i - 1].antiAliasing);
    EXPECT_GE(static_cast<int>(levels[i].maxShadows), static_cast<int>(levels[i - 1].maxShadows));
  }
}

// Multisampling where the level asks for it and the context has it; the edge
// pass where the level asks for that, where the context cannot multisample,
// and on the web in place of multisampling.
TEST(QualityLevels, AntiAliasingFollowsTheLevelAndTheContext) {
  const auto& levels = QualitySettings::Levels();
  const struct {
    int level, maxSamples;
    bool web;
    AntiAliasing expected;
  } cases[] = {
      {0, 8, false, {0, true}},   {1, 8, false, {0, true}},  {2, 8, false, {0, true}}, {3, 8, false, {4, false}},
      {3, 4, false, {4, false}},  {3, 2, false, {2, false}}, {3, 1, false, {0, true}}, {3, 0, false, {0, true}},
      {5, 16, false, {4, false}}, {0, 8, true, {0, true}},   {3, 8, true, {0, true}},  {5, 8, true, {0, true}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AntiAliasing::For(levels[static_cast<size_t>(c.level)], c.maxSamples, c.web), c.expected)
        << "level " << c.level << ", " << c.maxSamples << " samples" << (c.web ? ", web" : "");
  for (const QualityLevel& level : levels) EXPECT_TRUE(level.antiAliasing > 1 || level.smoothEdges) << level.name;
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Each load of a scene with an Environment starts from its settings, whatever
// an earlier load left in the world's.
TEST(EnvironmentTest, CreationPutsTheScenesSettingsInPlace) {
  World world;
  RenderSettings& settings = world.AddSubsystem<RenderSettings>();
  // Each value differs from what the scene should bring, so a field that was not overwritten is
  // noticed.
  settings.fog = {.enabled = true, .mode = FogMode::Linear, .color = {1, 0, 0, 1}, .start = 3, .end = 9, .density = 1};
  settings.ambientLight = {1, 1, 1, 1};
  // No frame is run after this, so the component has to apply its settings while it is being
  // added.
  auto* environment = world.CreateObject("Environment")->AddComponent<Environment>();
  EXPECT_FALSE(settings.fog.enabled);
  EXPECT_EQ(settings.fog.mode, FogMode::ExponentialSquared);
  EXPECT_EQ(settings.fog.end, 300.0f);
  EXPECT_EQ(settings.ambientLight, environment->ambientLight);
  EXPECT_EQ(settings.skyHorizon, RenderSettings().skyHorizon);
}

}  // namespace
}  // namespace vx
