// Pausing a level on the real vornex binary: the pause button and the pause
// key stop everything (positions traced), the pause screen's buttons resume
// after a count of three beats, restart the level or go back to the menu, and
// a paused or abandoned run writes no records. The revival's continue counts
// in the same way, and the level's display hides under every screen.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::test::Key;
using vx::test::Tap;

// Where the test course draws its pause buttons (1280×720, origin bottom left).
constexpr int kPauseButton[] = {1215, 655};
constexpr int kResume[] = {640, 410};
constexpr int kRestart[] = {640, 310};
constexpr int kMenu[] = {640, 210};
constexpr int kContinue[] = {460, 210};  // the revival prompt's
constexpr int kGiveUp[] = {820, 210};
constexpr int kTryAgain[] = {800, 90};  // the result screen's
// The course's line, started at 110 and turned at 160 and 210, hits a wall at 385.
constexpr int kDeath = 385;
// The course's count: three beats of 0.5 s, 30 frames each at 60 fps.
constexpr int kCountFrames = 90;

class PauseRunTest : public vx::test::VornexTest {
 protected:
  // The course started (platform launched at 10, run started at 110), then these events.
  Json Play(Json events, int frames, std::vector<std::string> args = {}) {
    events.insert(events.begin(), {Tap(10), Tap(110)});
    const fs::path script = dir / "input.json";
    std::ofstream(script) << Json{{"events", events}}.dump();
    args.insert(args.begin(), {"--input", script.string(), "--frames", std::to_string(frames)});
    return PlayScene("course", std::move(args));
  }
  static const Json& At(const Json& r, int frame, const char* key) { return r["trace"][frame]["values"][key]; }
};

TEST_F(PauseRunTest, NothingMovesWhilePausedAndTheRunGoesOnAfterTheCountAsIfNeverStopped) {
  const std::vector<std::string> probes = {
      "--trace", "Line/position",       "--trace", "Line/MainLine.mainObjects.Percentage",
      "--trace", "Countdown/Text.text", "--trace", "Pause Screen/active"};
  // Paused by the button's click (pressed at 150, released and clicked at 151,
  // a frame whose time was already under way), resumed by the screen's at
  // 250: the count runs from 251 to 340, so the line stands after frame 151
  // until 340, for 189 frames.
  const Json paused = Play({Tap(150, kPauseButton), Tap(250, kResume)}, 420, probes);
  const Json straight = Play(Json::array(), 420 - 189, probes);
  EXPECT_TRUE(paused["errors"].empty()) << paused["errors"].dump();
  const Json& stood = At(paused, 151, "Line/position");
  for (int f = 151; f <= 340; ++f) {
    ASSERT_EQ(At(paused, f, "Line/position"), stood) << "frame " << f;
    ASSERT_EQ(At(paused, f, "Line/MainLine.mainObjects.Percentage"),
              At(paused, 151, "Line/MainLine.mainObjects.Percentage"))
        << "frame " << f;
  }
  EXPECT_EQ(At(paused, 200, "Pause Screen/active"), true);
  EXPECT_EQ(At(paused, 251, "Pause Screen/active"), false);
  // The count, one number a beat.
  EXPECT_EQ(At(paused, 251, "Countdown/Text.text"), "3");
  EXPECT_EQ(At(paused, 251 + 30, "Countdown/Text.text"), "2");
  EXPECT_EQ(At(paused, 251 + 60, "Countdown/Text.text"), "1");
  EXPECT_NE(At(paused, 251 + kCountFrames, "Line/position"), stood);
  // The tap on the pause button turned nothing: frame for frame the paused run
  // is the run never paused, 189 frames later.
  for (int f : {151, 200, 230})
    EXPECT_EQ(At(paused, f + 189, "Line/position"), At(straight, f, "Line/position")) << "frame " << f;
  EXPECT_EQ(paused["objects"].dump(), straight["objects"].dump());
}

TEST_F(PauseRunTest, ThePauseKeyPausesAndResumesAndNeverReloads) {
  const Json r = Play({Key(150, "escape"), Key(200, "escape"), Key(205, "escape")}, 320,
                      {"--trace", "Line/position", "--trace", "Pause/PauseMenu.Paused", "--trace",
                       "Pause/PauseMenu.CountingDown", "--field", "Line/MainLine.start"});
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_EQ(At(r, 149, "Pause/PauseMenu.Paused"), false);
  EXPECT_EQ(At(r, 150, "Pause/PauseMenu.Paused"), true);
  EXPECT_EQ(At(r, 200, "Pause/PauseMenu.CountingDown"), true);
  // Escape while the count runs is nothing: the count goes on.
  EXPECT_EQ(At(r, 205, "Pause/PauseMenu.Paused"), false);
  EXPECT_EQ(At(r, 200 + kCountFrames - 1, "Line/position"), At(r, 150, "Line/position"));
  EXPECT_NE(At(r, 200 + kCountFrames + 1, "Line/position"), At(r, 150, "Line/position"));
  EXPECT_EQ(r["objects"]["Line"]["fields"]["MainLine.start"], true);  // the same run, not reloaded
}

TEST_F(PauseRunTest, ThePauseScreenRestartsOrLeavesForTheMenuAndWritesNothing) {
  const struct {
    const int (&button)[2];
    const char* scene;
  } cases[] = {{kRestart, "course"}, {kMenu, "menu"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    const Json r = Play({Tap(150, kPauseButton), Tap(200, c.button)}, 300,
                        {"--trace", "Line/position", "--field", "Line/MainLine.start"});
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    EXPECT_EQ(r["scene"], c.scene);
    EXPECT_TRUE(r["store"].empty()) << r["store"].dump();
    // Game time runs again in the scene loaded.
    EXPECT_GT(r["seconds"].get<double>(), 300.0 / 60.0 - 190.0 / 60.0);
  }
}

TEST_F(PauseRunTest, ThePauseScreenInEitherLanguage) {
  for (const auto& [language, title, resume, restart, menu] :
       {std::tuple{"zh", "暂停", "继续", "重新开始", "返回菜单"},
        std::tuple{"en", "Paused", "Continue", "Restart", "Back to the menu"}}) {
    SCOPED_TRACE(language);
    const Json r =
        Play({Tap(150, kPauseButton)}, 160,
             {"--language", language, "--field", "Pause Title/Text.text", "--field", "Resume Text/Text.text", "--field",
              "Restart Text/Text.text", "--field", "Pause Menu Text/Text.text", "--field", "Pause Screen/active"});
    const Json& o = r["objects"];
    EXPECT_EQ(o["Pause Title"]["shown"]["Text.text"], title);
    EXPECT_EQ(o["Resume Text"]["shown"]["Text.text"], resume);
    EXPECT_EQ(o["Restart Text"]["shown"]["Text.text"], restart);
    EXPECT_EQ(o["Pause Menu Text"]["shown"]["Text.text"], menu);
    EXPECT_EQ(o["Pause Screen"]["active"], true);
  }
}

// A level played from its file (not in the build list) is loaded again from
// that file by every way of playing it again.
TEST_F(PauseRunTest, ALevelPlayedFromItsFileRestartsFromItsFile) {
  const fs::path level = dir / "my-course.json";
  fs::copy_file(content / "scenes" / "course.json", level);
  const struct {
    const char* how;
    Json events;
    int frames;
  } cases[] = {
      {"the pause screen's restart", {Tap(10), Tap(110), Tap(150, kPauseButton), Tap(200, kRestart)}, 205},
      {"the replay key after a loss", {Tap(10), Tap(110), Tap(160), Tap(210), Key(400, "escape")}, 405},
      {"the result screen's try again",
       {Tap(10), Tap(110), Tap(160), Tap(210), Tap(420, kGiveUp), Tap(480, kTryAgain)},
       485},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const fs::path script = dir / "input.json";
    std::ofstream(script) << Json{{"events", c.events}}.dump();
    const Json r = PlayScene(level.string(), {"--input", script.string(), "--frames", std::to_string(c.frames),
                                              "--field", "Line/MainLine.start", "--field", "Line/MainLine.Over"});
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    EXPECT_EQ(r["scene"], "my-course");
    const Json& line = r["objects"]["Line"];
    EXPECT_EQ(line["fields"]["MainLine.start"], false);  // a new line, waiting on its platform
    EXPECT_EQ(line["position"], Json::parse("[0.0, 3.009999990463257, 0.0]"));
  }
}

TEST_F(PauseRunTest, ContinuingAfterARevivalCountsInBeforeTheRunStartsByItself) {
  const Json r = Play({Tap(160), Tap(210), Tap(420, kContinue)}, 560,
                      {"--trace", "Line/position", "--trace", "Line/MainLine.start", "--trace", "Countdown/Text.text"});
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  // The click revives at 421; its tap starts nothing. The count, a number a
  // beat, then the run starts with the song where the crown left it.
  const Json& revived = At(r, 421, "Line/position");
  for (int f = 421; f < 510; ++f) {
    ASSERT_EQ(At(r, f, "Line/MainLine.start"), false) << "frame " << f;
    ASSERT_EQ(At(r, f, "Line/position"), revived) << "frame " << f;
  }
  EXPECT_EQ(At(r, 421, "Countdown/Text.text"), "3");
  EXPECT_EQ(At(r, 451, "Countdown/Text.text"), "2");
  EXPECT_EQ(At(r, 481, "Countdown/Text.text"), "1");
  EXPECT_EQ(At(r, 510, "Line/MainLine.start"), true);
  EXPECT_NE(At(r, 511, "Line/position"), revived);
}

TEST_F(PauseRunTest, TheLevelsDisplayHidesUnderEveryScreenAndComesBackWithTheRun) {
  const std::vector<std::string> probes = {"--trace", "Percentage/active",   "--trace", "Pause Button/active",
                                           "--trace", "Crown Icon 1/active", "--trace", "Start Hint/active"};
  const struct {
    const char* screen;
    Json events;
    int hiddenAt, shownAgainAt;  // -1: stays hidden
  } cases[] = {
      {"pause screen", {Tap(150, kPauseButton), Tap(250, kResume)}, 151, 251},
      {"revival prompt", {Tap(160), Tap(210), Tap(420, kContinue)}, kDeath + 1, 421},
      {"result screen", {Tap(160), Tap(210), Tap(420, kGiveUp)}, kDeath + 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    const Json r = Play(c.events, 440, probes);
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    for (const char* part : {"Percentage/active", "Pause Button/active", "Crown Icon 1/active"}) {
      SCOPED_TRACE(part);
      EXPECT_EQ(At(r, c.hiddenAt - 1, part), true);
      EXPECT_EQ(At(r, c.hiddenAt, part), false);
      if (c.shownAgainAt > 0) {
        EXPECT_EQ(At(r, c.shownAgainAt - 1, part), false);
        EXPECT_EQ(At(r, c.shownAgainAt, part), true);
      } else {
        EXPECT_EQ(At(r, 439, part), false);
      }
    }
  }
}

}  // namespace
