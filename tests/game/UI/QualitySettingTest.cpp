/*
 * Drives the quality button through whole frames in a small world and checks the engine's level,
 * the button's step and the label against each other. The step counts from 1 and the engine level
 * from 0, so step 4 goes with level 3. A click moves the step; the next frame applies it to the
 * engine and rewrites the text, so the tests run a frame before they look. The chosen level must
 * also outlast the world through the settings file.
 */
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "game/UI/QualitySetting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace VornexTemplate::UI::test {
namespace {

struct Selector {
  explicit Selector(int engineLevel, std::filesystem::path file = {}) {
    quality = &world.AddSubsystem<vx::QualitySettings>(std::move(file));
    // A negative level skips the call, so the selector starts from whatever the settings object
    // itself came up with.
    if (engineLevel >= 0) quality->SetLevel(engineLevel);
    vx::SceneObject* o = world.CreateObject("Quality");
    text = o->AddComponent<vx::Text>();
    selector = o->AddComponent<QualitySetting>();
    selector->shower = text;
  }
  void Frame() { world.Frame(1.0f / 60); }
  vx::World world;
  vx::QualitySettings* quality = nullptr;
  vx::Text* text = nullptr;
  QualitySetting* selector = nullptr;
};

TEST(QualitySettingTest, ShowsTheEngineLevelItStartsWith) {
  const char* names[] = {"极低", "低", "中", "高", "极高", "极致"};
  for (int level = 0; level < 6; ++level) {
    Selector s(level);
    s.Frame();
    EXPECT_EQ(s.selector->id, level + 1);
    EXPECT_EQ(s.quality->CurrentLevel(), level);
    EXPECT_EQ(s.text->text, std::string("画质：") + names[level]);
  }
}

// Started at level 3, the step is 4. The third click finds step 6, and its frame applies level 5
// again and leaves step 1 for the next frame to apply.
TEST(QualitySettingTest, ClicksWalkTheStepsAndWrapFromSixToOneAFrameLater) {
  Selector s(3);
  s.Frame();
  // Each click shows in the next frame; the click on step 6 applies step 6
  // once more while it wraps, so step 1 comes a frame later.
  const struct {
    bool click;
    int level, id;
    const char* text;
  } frames[] = {{true, 4, 5, "画质：极高"},
                {true, 5, 6, "画质：极致"},
                {true, 5, 1, "画质：极致"},
                {false, 0, 1, "画质：极低"},
                {true, 1, 2, "画质：低"}};
  for (const auto& f : frames) {
    if (f.click) s.selector->click();
    s.Frame();
    EXPECT_EQ(s.quality->CurrentLevel(), f.level) << f.text;
    EXPECT_EQ(s.selector->id, f.id) << f.text;
    EXPECT_EQ(s.text->text, f.text);
  }
}

TEST(QualitySettingTest, TwoClicksInOneFrameSkipAStepAndALevelSetElsewhereIsOverwritten) {
  Selector s(0);
  s.Frame();
  s.selector->click();
  s.selector->click();
  s.Frame();
  EXPECT_EQ(s.quality->CurrentLevel(), 2);
  // The selector's step is still 3, and it applies that each frame, so level 5 lasts only until
  // the next one.
  s.quality->SetLevel(5);
  s.Frame();
  EXPECT_EQ(s.quality->CurrentLevel(), 2);
  EXPECT_EQ(s.text->text, "画质：中");
}

TEST(QualitySettingTest, AStepOutsideOneToSixAppliesTheNearestEndAndWrapsToOne) {
  // Step 9, for example, applies level 5 and becomes 1 in the same frame; the click then makes it
  // 2, which is level 1.
  const struct { int id, level; } cases[] = {{0, 0}, {-3, 0}, {9, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Selector s(2);
    s.Frame();
    s.selector->id = c.id;
    s.Frame();
    EXPECT_EQ(s.quality->CurrentLevel(), c.level);
    EXPECT_EQ(s.selector->id, 1);
    s.selector->click();
    s.Frame();
    EXPECT_EQ(s.quality->CurrentLevel(), 1);
  }
}

TEST(QualitySettingTest, TheChosenLevelIsThereAtTheNextStart) {
  // The process id keeps test programs running side by side out of each other's file.
  const auto file = std::filesystem::temp_directory_path() / ("vx-quality-" + std::to_string(getpid()) + ".txt");
  std::filesystem::remove(file);
  {
    // The inner block destroys the first world before the second opens, so the level can reach it
    // only through the file.
    Selector s(-1, file);
    s.Frame();
    EXPECT_EQ(s.selector->id, vx::QualitySettings::kDefaultLevel + 1);
    s.selector->click();
    s.Frame();
  }
  Selector again(-1, file);
  again.Frame();
  EXPECT_EQ(again.quality->CurrentLevel(), vx::QualitySettings::kDefaultLevel + 1);
  EXPECT_EQ(again.text->text, "画质：极高");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace VornexTemplate::UI::test
