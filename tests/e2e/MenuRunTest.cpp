// The level select menu played by the real runner, clicked through the
// interface's hit test at screen positions (1280×720, origin bottom left) as a
// player would: the carousel, the records, the preview song into the level and
// back, the tabs and their cross-fade, the quality steps and quit.
#include "MenuButtons.h"
#include "VornexTest.h"
#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::test::Tap;

// Where the menu scene draws its buttons.
constexpr int kRightArrow[] = {1160, 360};
constexpr int kLeftArrow[] = {120, 360};
constexpr int kPlay[] = {640, 190};
constexpr int kTripTab[] = {515, 74};
using vx::test::kSettingTab;
constexpr int kQuality[] = {640, 450};
constexpr int kQuit[] = {640, 270};
constexpr int kPlayArea[] = {640, 420};         // clear of every button
constexpr int kCourseMenuButton[] = {480, 90};  // a level's result screen: back to the menu
// The frame at which the second level's line, never turned, dies on the first corner wall.
constexpr int kCornerDeath = 683;

class MenuRunTest : public vx::test::VornexTest {
 protected:
  // Runs the menu (the first scene of the build list) with these events; the report.
  Json Play(const Json& events, int frames, std::vector<std::string> args) {
    const fs::path script = dir / "input.json";
    std::ofstream(script) << Json{{"events", events}}.dump();
    args.insert(args.begin(), {"--input", script.string(), "--frames", std::to_string(frames)});
    return PlayScene("menu", std::move(args));
  }
  fs::path StoreFile() const { return dir / "store.sqlite"; }

  // Frames of the trace at which `key` takes a value other than the one before.
  static std::vector<int> Changes(const Json& trace, const std::string& key) {
    std::vector<int> out;
    for (size_t i = 1; i < trace.size(); ++i)
      if (trace[i]["values"][key] != trace[i - 1]["values"][key]) out.push_back(static_cast<int>(i));
    return out;
  }
  static std::vector<std::string> Clicks(const Json& report) {
    std::vector<std::string> out;
    for (const auto& e : report["events"]) {
      const std::string label = e["event"];
      if (label.ends_with("Button.onClick"))
        out.push_back(label.substr(0, label.find('/')) + "@" + std::to_string(e["frame"].get<int>()));
    }
    return out;
  }
};

TEST_F(MenuRunTest, TheCarouselStepsOnePerClickStopsAtTheEndsAndTakesTwoQuickClicks) {
  const Json r = Play(
      {Tap(10, kRightArrow), Tap(60, kRightArrow), Tap(100, kRightArrow), Tap(130, kLeftArrow), Tap(136, kRightArrow)},
      180,
      {"--trace", "Menu/MenuSettings.SceneName", "--trace", "Level Models/position", "--trace",
       "Right Arrow/Image.color", "--trace", "Left Arrow/Image.color", "--trace", "Preview Song/AudioSource.Clip",
       "--trace", "Main Camera/Camera.backgroundColor", "--trace", "Level Name/Text.text"});
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_EQ(r["scene"], "menu");
  EXPECT_EQ(r["buildIndex"], 0);
  const Json& trace = r["trace"];
  const auto at = [&](int frame, const char* key) -> const Json& { return trace[frame]["values"][key]; };
  const auto x = [&](int frame) { return at(frame, "Level Models/position")[0].get<double>(); };
  const Json grey = {150.0 / 255, 150.0 / 255, 150.0 / 255, 1.0};
  const auto near = [](const Json& a, const Json& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::abs(a[i].get<double>() - b[i].get<double>()) > 1e-4) return false;
    return true;
  };

  // Opens on the first level, the left arrow grey; the click (press and
  // release at frames 10 and 11) moves to the next, whose song and name
  // follow in the same frame, and the carousel slides there in half a second.
  EXPECT_EQ(at(5, "Menu/MenuSettings.SceneName"), "morning-light");
  EXPECT_TRUE(near(at(5, "Left Arrow/Image.color"), grey));
  EXPECT_TRUE(near(at(5, "Right Arrow/Image.color"), {1, 1, 1, 1}));
  EXPECT_EQ(at(5, "Preview Song/AudioSource.Clip"), "MorningLight");
  EXPECT_EQ(at(11, "Menu/MenuSettings.SceneName"), "paper-lanterns");
  EXPECT_EQ(at(11, "Level Name/Text.text"), "纸灯笼");
  EXPECT_EQ(at(11, "Preview Song/AudioSource.Clip"), "PaperLanterns");
  EXPECT_TRUE(near(at(11, "Left Arrow/Image.color"), {1, 1, 1, 1}));
  EXPECT_GT(x(20), -7.0);
  EXPECT_NEAR(x(45), -7.0, 1e-3);
  EXPECT_TRUE(near(at(45, "Main Camera/Camera.backgroundColor"), {0.2, 0.16, 0.35, 1}));

  // At the last level the right arrow is grey and takes no click.
  EXPECT_NEAR(x(95), -14.0, 1e-3);
  EXPECT_TRUE(near(at(95, "Right Arrow/Image.color"), grey));
  EXPECT_EQ(Clicks(r),
            (std::vector<std::string>{"Right Arrow@11", "Right Arrow@61", "Left Arrow@131", "Right Arrow@137"}));

  // Back left, and right again before that move is done: the second move
  // starts from where the first stopped and ends on the last level.
  const double midWay = x(137);
  EXPECT_GT(midWay, -14.0);
  EXPECT_LT(midWay, -8.0);
  EXPECT_LT(x(138), midWay);
  EXPECT_NEAR(x(179), -14.0, 1e-3);
  const std::vector<int> scenes = {11, 61, 131, 137};
  EXPECT_EQ(Changes(trace, "Menu/MenuSettings.SceneName"), scenes);
  EXPECT_EQ(at(179, "Menu/MenuSettings.SceneName"), "red-engine");
}

TEST_F(MenuRunTest, RecordsShowThePreviewPlaysIntoTheLevelUntilLaunchAndTheMenuComesBackOnIt) {
  {
    vx::Store store(StoreFile());
    store.SetInt("5Percentage", 2);
    store.SetInt("5DiamondCount", 3);
    store.SetInt("5CrownCount", 2);
    store.SetInt("4Percentage", 100);
    store.SetInt("4DiamondCount", 2);
  }
  // Right to the second level, play it, launch its platform, start the run
  // 100 frames later and never turn: the line runs into the wall past the
  // first corner, with no crown yet, so the result screen shows; go back to
  // the menu from it, then quit from the settings.
  const Json r = Play({Tap(10, kRightArrow), Tap(50, kPlay), Tap(60, kPlayArea), Tap(160, kPlayArea),
                       Tap(kCornerDeath + 130, kCourseMenuButton), Tap(kCornerDeath + 170, kSettingTab),
                       Tap(kCornerDeath + 210, kQuit)},
                      kCornerDeath + 330,
                      {"--trace", "Menu/MenuSettings.SceneName", "--trace", "Percentage/Text.text", "--trace",
                       "Diamonds/Text.text", "--trace", "Crown 1#2/active", "--trace", "Crown 3#2/active", "--trace",
                       "Preview Song/active", "--trace", "Line/MainLine.Over", "--trace", "Level Models/position"});
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  const Json& trace = r["trace"];
  const auto at = [&](int frame, const char* key) -> const Json& { return trace[frame]["values"][key]; };

  // The stored bests of the selected level, from a store prepared before the run.
  EXPECT_EQ(at(5, "Percentage/Text.text"), "100%");
  EXPECT_EQ(at(5, "Diamonds/Text.text"), "2/10");
  EXPECT_EQ(at(40, "Percentage/Text.text"), "2%");
  EXPECT_EQ(at(40, "Diamonds/Text.text"), "3/10");
  EXPECT_EQ(at(40, "Crown 1#2/active"), true);
  EXPECT_EQ(at(40, "Crown 3#2/active"), false);

  // The play click (frame 51) loads the level at the start of the next frame;
  // the preview song comes along and lives until the platform's launch (frame 60).
  EXPECT_EQ(at(51, "Menu/MenuSettings.SceneName"), "paper-lanterns");
  EXPECT_TRUE(at(52, "Menu/MenuSettings.SceneName").is_null());
  EXPECT_EQ(at(52, "Preview Song/active"), true);
  EXPECT_EQ(at(59, "Preview Song/active"), true);
  EXPECT_TRUE(at(60, "Preview Song/active").is_null());
  // The line appears waiting (Over), starts on the tap 100 frames after the
  // launch, dies on the corner wall; the menu then replaces the level.
  const std::vector<int> over = Changes(trace, "Line/MainLine.Over");
  ASSERT_EQ(over.size(), 4u) << ::testing::PrintToString(over);
  EXPECT_EQ(over[0], 52);
  EXPECT_EQ(over[1], 160);
  EXPECT_EQ(over[2], kCornerDeath);
  EXPECT_EQ(at(kCornerDeath, "Line/MainLine.Over"), true);

  // The result screen's menu button loads the menu in the background; it
  // opens on the level just played, its song playing again.
  const int back = Changes(trace, "Menu/MenuSettings.SceneName").back();
  EXPECT_EQ(back, kCornerDeath + 133);  // clicked a frame after the tap, parsed two frames later
  EXPECT_EQ(over[3], back);
  EXPECT_EQ(at(back, "Menu/MenuSettings.SceneName"), "paper-lanterns");
  EXPECT_NEAR(at(back, "Level Models/position")[0].get<double>(), -7.0, 1e-3);
  EXPECT_EQ(at(back, "Preview Song/active"), true);

  // Quit from the settings screen ends the run; the lost run's best
  // percentage is in the store after the process has ended.
  EXPECT_TRUE(r["quit"]);
  EXPECT_EQ(r["frames"], kCornerDeath + 212);
  vx::Store store(StoreFile());
  const int best = store.GetInt("5Percentage");
  EXPECT_GT(best, 2);
  EXPECT_EQ(at(back, "Percentage/Text.text"), std::to_string(best) + "%");
  EXPECT_EQ(store.GetInt("5CrownCount"), 2);  // a lost run never writes crowns
}

TEST_F(MenuRunTest, AfterOneLevelTheMenuPlaysAnother) {
  // Each level declares its own song and wall under the same names: the second
  // level of a session loads with its own, not refused for the first's.
  const int back = kCornerDeath + 133;  // the menu again, as above
  const Json r = Play({Tap(10, kRightArrow), Tap(50, kPlay), Tap(60, kPlayArea), Tap(160, kPlayArea),
                       Tap(kCornerDeath + 130, kCourseMenuButton), Tap(back + 30, kLeftArrow), Tap(back + 70, kPlay),
                       Tap(back + 80, kPlayArea)},
                      back + 200, {"--trace", "Menu/MenuSettings.SceneName", "--trace", "Line/MainLine.Over"});
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_EQ(r["scene"], "morning-light");
  const Json& trace = r["trace"];
  EXPECT_EQ(trace[back + 50]["values"]["Menu/MenuSettings.SceneName"], "morning-light");
  // The second level's line is there, waiting on its platform.
  EXPECT_EQ(trace.back()["values"]["Line/MainLine.Over"], true);
}

TEST_F(MenuRunTest, TabsCrossFadeAQuickReturnKeepsItsScreenAndQualityStepsWrap) {
  Json events = {Tap(10, kSettingTab), Tap(40, kTripTab), Tap(44, kSettingTab), Tap(80, kTripTab),
                 Tap(120, kSettingTab)};
  for (int i = 0; i < 7; ++i) events.push_back(Tap(150 + 10 * i, kQuality));
  const Json r = Play(events, 240,
                      {"--trace", "Settings Screen/active", "--trace", "Menu Screen/active", "--trace",
                       "Settings Screen/CanvasGroup.alpha", "--trace", "Quality Text/Text.text", "--trace",
                       "Trip Tab/Image.sprite", "--trace", "Tab Marker/UiRect.anchoredPosition"});
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  const Json& trace = r["trace"];
  const auto at = [&](int frame, const char* key) -> const Json& { return trace[frame]["values"][key]; };

  // The settings tab (clicked at frame 11) fades its screen in over 0.3 s and
  // then switches the level screen off; the tab marker slides under it.
  EXPECT_EQ(at(10, "Settings Screen/active"), false);
  EXPECT_EQ(at(11, "Settings Screen/active"), true);
  EXPECT_EQ(at(11, "Trip Tab/Image.sprite"), "RoundedOutline");
  EXPECT_NEAR(at(39, "Settings Screen/CanvasGroup.alpha").get<double>(), 1.0, 1e-6);
  EXPECT_NEAR(at(39, "Tab Marker/UiRect.anchoredPosition")[0].get<double>(), 125.0, 1e-3);
  EXPECT_EQ(Changes(trace, "Menu Screen/active").front(), 29);

  // Back to the trip tab at 41 and to settings again at 45: the second click
  // cancels the switch-off of the settings screen the first one scheduled,
  // so the settings screen stays on and only the level screen goes, at 63.
  EXPECT_EQ(at(41, "Menu Screen/active"), true);
  EXPECT_EQ(at(58, "Settings Screen/active"), true);
  EXPECT_EQ(at(59, "Settings Screen/active"), true);
  EXPECT_EQ(at(62, "Menu Screen/active"), true);
  EXPECT_EQ(at(63, "Menu Screen/active"), false);
  EXPECT_EQ(at(79, "Settings Screen/active"), true);
  EXPECT_EQ(at(239, "Settings Screen/active"), true);  // shown again by the clicks at 81 and 121

  // Seven clicks on the quality button from the engine's default step 4:
  // 5, 6, then 6 once more while it wraps to 1, then 2, 3, 4, 5.
  EXPECT_EQ(at(149, "Quality Text/Text.text"), "画质：高");
  const char* shown[] = {"画质：极高", "画质：极致", "画质：极致", "画质：低", "画质：中", "画质：高", "画质：极高"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(at(151 + 10 * i, "Quality Text/Text.text"), shown[i]) << i;
  EXPECT_EQ(at(172, "Quality Text/Text.text"), "画质：极低");
}

}  // namespace
