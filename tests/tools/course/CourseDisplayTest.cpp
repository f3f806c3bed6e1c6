// A level the builder writes has the display of the hand-made levels: the
// start hint until the start tap, the percentage on its dark backing, and the
// pause button, whose screen's resume counts in at the song's own beat; the
// whole display hides while the pause screen is up.
#include "CourseTesting.h"
#include "VornexProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace vx::course {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::SourceDir;

// Where the level's canvas draws the pause button and the screen's resume (1280×720, origin bottom left).
constexpr int kPauseButton[] = {1215, 655};
constexpr int kResume[] = {640, 410};

TEST(CourseDisplayTest, ABuiltLevelHasTheStartHintTheBackingAndAPauseThatCountsInOnTheSongsBeat) {
  testing::TempDir dir;
  const fs::path content = SourceDir() / "content";
  const fs::path level = dir.path / "level.json";
  // neon-steps is 128 BPM: a beat of 0.469 s, 28.1 frames at 60 fps.
  constexpr double kBeatFrames = 60.0 / 128.0 * 60.0;
  const testing::ToolResult built = testing::RunCourseTool(
      {(content / "songs" / "neon-steps.ogg").string(), "--content", content.string(), "-o", level.string()}, dir.path);
  ASSERT_EQ(built.status, 0) << built.err;

  // The platform launched at frame 12, the run started at 114; paused by the button at 200, resumed at 300.
  const Json events = {{{"frame", 12}, {"tap", true}},
                       {{"frame", 114}, {"tap", true}},
                       {{"frame", 200}, {"tap", true}, {"at", {kPauseButton[0], kPauseButton[1]}}},
                       {{"frame", 300}, {"tap", true}, {"at", {kResume[0], kResume[1]}}}};
  std::ofstream(dir.path / "input.json") << Json{{"events", events}}.dump();
  const fs::path reportFile = dir.path / "report.json";
  const auto play = [&](int frames) {
    const vx::test::Result run = vx::test::RunVornex({level.string(),
                                                      "--content",
                                                      content.string(),
                                                      "--input",
                                                      (dir.path / "input.json").string(),
                                                      "--frames",
                                                      std::to_string(frames),
                                                      "--set",
                                                      "GuideTap.AutoPlay=true",
                                                      "--trace",
                                                      "Line/position",
                                                      "--trace",
                                                      "Countdown/Text.text",
                                                      "--trace",
                                                      "Percentage Backing/active",
                                                      "--trace",
                                                      "Pause Screen/active",
                                                      "--object",
                                                      "Start Hint",
                                                      "--report",
                                                      reportFile.string()},
                                                     dir.path);
    EXPECT_EQ(run.status, 0) << run.err;
    return Json::parse(vx::test::ReadText(reportFile));
  };
  // The start hint's text is drawn until the start tap, and not after it.
  const auto hintDrawn = [](const Json& report) {
    for (const auto& c : report["objects"]["Start Hint"]["components"])
      if (c["type"] == "Text") return c["enabled"].get<bool>();
    return false;
  };
  EXPECT_TRUE(hintDrawn(play(100)));
  const Json report = play(480);
  EXPECT_FALSE(hintDrawn(report));
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  const auto at = [&](int frame, const char* key) -> const Json& { return report["trace"][frame]["values"][key]; };

  EXPECT_EQ(at(150, "Percentage Backing/active"), true);
  EXPECT_EQ(at(250, "Pause Screen/active"), true);
  EXPECT_EQ(at(250, "Percentage Backing/active"), false);

  // The line stands from the pause until three beats of the song after the
  // resume; the count shows its first number for one of them.
  const Json& stood = at(201, "Line/position");
  int still = 301, threes = 0;
  while (still < 480 && at(still, "Line/position") == stood) ++still;
  for (int f = 301; f < still && at(f, "Countdown/Text.text") == "3"; ++f) ++threes;
  EXPECT_NEAR(still - 301, 3 * kBeatFrames, 1.5);
  EXPECT_NEAR(threes, kBeatFrames, 1.0);
  EXPECT_EQ(at(479, "Percentage Backing/active"), true);
}

// The builder's default name is the game's own text, shown in the player's language like every other.
TEST(CourseDisplayTest, ABuiltLevelsDefaultNameShowsInEnglish) {
  testing::TempDir dir;
  const fs::path content = SourceDir() / "content";
  const fs::path level = dir.path / "level.json";
  ASSERT_EQ(testing::RunCourseTool(
                {(content / "songs" / "neon-steps.ogg").string(), "--content", content.string(), "-o", level.string()},
                dir.path)
                .status,
            0);
  // Launched and started, never turned: the first corner wall ends the run before any crown, on the result screen.
  const fs::path reportFile = dir.path / "report.json";
  const vx::test::Result run = vx::test::RunVornex(
      {level.string(), "--content", content.string(), "--language", "en", "--tap", "12", "--tap", "114", "--seconds",
       "20", "--field", "Result Title/Text.text", "--report", reportFile.string()},
      dir.path);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json title = Json::parse(vx::test::ReadText(reportFile))["objects"]["Result Title"];
  EXPECT_EQ(title["fields"]["Text.text"], "新关卡");
  EXPECT_EQ(title["shown"]["Text.text"], "New level");
}

}  // namespace
}  // namespace vx::course
