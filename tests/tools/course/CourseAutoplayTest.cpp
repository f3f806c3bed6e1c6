// Every level the builder writes plays itself to the win: the real runner
// loads it like any scene (same reader, same checks) and plays it in
// autoplay, where the guide markers make the turns.
#include "CourseBuilder.h"
#include "CourseTesting.h"
#include "SceneJson.h"
#include "VornexProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace vx::course {
namespace {

namespace fs = std::filesystem;

using testing::SourceDir;

std::vector<int> Frames(const Json& report, const std::string& label) {
  std::vector<int> out;
  for (const auto& e : report["events"])
    if (e["event"] == label) out.push_back(e["frame"].get<int>());
  return out;
}

TEST(CourseAutoplayTest, BuiltLevelsWinByThemselvesWithEveryDiamond) {
  testing::TempDir dir;
  const fs::path content = SourceDir() / "content";
  struct Case {
    const char* song;
    const char* seed;
    const char* style;
    const char* density;
    bool teleport = false;
    const char* theme = nullptr;  // dressed with the scenery kit
  };
  for (const Case& c :
       {Case{"neon-steps", "1", "stairs", "1.5"}, Case{"neon-steps", "5", "winding", "3"},
        Case{"glass-canyon", "2", "winding", "1.5"}, Case{"glass-canyon", "9", "stairs", "0.5"},
        Case{"neon-steps", "3", "stairs", "1.5", true}, Case{"morning-light", "1", "stairs", "1.5", false, "morning"},
        Case{"paper-lanterns", "2", "winding", "2", false, "lanterns"},
        Case{"red-engine", "3", "winding", "1.5", true, "machine"}}) {
    SCOPED_TRACE(std::string(c.song) + " seed " + c.seed + " " + c.style + " density " + c.density +
                 (c.teleport ? " teleport" : "") + (c.theme ? std::string(" theme ") + c.theme : ""));
    const fs::path level = dir.path / "level.json";
    std::vector<std::string> args = {(content / "songs" / (std::string(c.song) + ".ogg")).string(),
                                     "--content",
                                     content.string(),
                                     "--seed",
                                     c.seed,
                                     "--style",
                                     c.style,
                                     "--density",
                                     c.density,
                                     "-o",
                                     level.string()};
    if (c.teleport) args.push_back("--teleport");
    if (c.theme) args.insert(args.end(), {"--theme", c.theme});
    const testing::ToolResult built = testing::RunCourseTool(args, dir.path);
    ASSERT_EQ(built.status, 0) << built.err;
    size_t teleports = 0;
    const Json scene = Json::parse(vx::test::ReadText(level));
    for (const auto& o : scene["objects"])
      for (const auto& comp : o.value("components", Json::array())) teleports += comp["type"] == "Teleport";
    EXPECT_EQ(teleports, c.teleport ? 1u : 0u);

    // The plan the file was written from, for the turn times.
    const SongAnalysis song = AnalyseSong(content / "songs" / (std::string(c.song) + ".ogg"));
    CourseOptions options;
    options.seed = std::stoull(c.seed);
    options.style = std::string(c.style) == "winding" ? Style::Winding : Style::Stairs;
    options.density = std::stod(c.density);
    options.teleport = c.teleport;
    const CoursePlan plan = PlanCourse(song, options);

    const fs::path reportFile = dir.path / "report.json";
    const vx::test::Result run = vx::test::RunVornex(
        {level.string(), "--content", content.string(), "--input", (content / "scripts/course-autoplay.json").string(),
         "--seconds", std::to_string(static_cast<int>(song.seconds) + 3), "--set", "GuideTap.AutoPlay=true", "--field",
         "Line/MainLine.Win", "--field", "Line/MainLine.DiamondCount", "--field", "Line/MainLine.CrownCount", "--field",
         "Line/MainLine.gUIObjects.LevelInformation.MaxDiamondCount", "--report", reportFile.string()},
        dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json report = Json::parse(vx::test::ReadText(reportFile));
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    const Json& line = report["objects"]["Line"]["fields"];
    EXPECT_EQ(line["MainLine.Win"], true);
    EXPECT_EQ(line["MainLine.DiamondCount"], line["MainLine.gUIObjects.LevelInformation.MaxDiamondCount"]);
    EXPECT_EQ(line["MainLine.DiamondCount"], 10);
    EXPECT_EQ(line["MainLine.CrownCount"], 3);
    EXPECT_TRUE(Frames(report, "Line/MainLine.gameEvents.OnGameOver").empty());
    // And the runner's own check of a level passes it (its lint, then its play by the markers).
    const vx::test::Result check =
        vx::test::RunVornexCommand("check", {level.string(), "--content", content.string()}, dir.path);
    EXPECT_EQ(check.status, 0) << check.err;

    // Each turn comes in the frame nearest its beat, all through the song and
    // in both styles: the song starts with the run (the tap at 1.9 s) and the
    // line turns when its front meets the marker. Where the winding style
    // reverses the second heading, an offset a turn left would carry on into
    // the later turns; a speed change or the teleport a step off would move
    // every turn after it.
    const std::vector<int> turns = Frames(report, "Line/MainLine.gameEvents.OnChangeDirection");
    ASSERT_EQ(turns.size(), plan.turns.size());
    const std::vector<int> start = Frames(report, "Line/MainLine.gameEvents.OnGameStart");
    ASSERT_EQ(start.size(), 1u);
    for (size_t i = 0; i < turns.size(); ++i)
      EXPECT_LE(std::abs(turns[i] - start[0] - plan.turns[i] * 60.0), 0.5) << "turn " << i;
  }
}

TEST(CourseAutoplayTest, AMissedTurnEndsTheRunAtTheCornerWall) {
  testing::TempDir dir;
  const fs::path content = SourceDir() / "content";
  const fs::path song = content / "songs/neon-steps.ogg";
  const fs::path level = dir.path / "level.json";
  ASSERT_EQ(
      testing::RunCourseTool({song.string(), "--content", content.string(), "-o", level.string()}, dir.path).status, 0);
  const CoursePlan plan = PlanCourse(AnalyseSong(song), CourseOptions{});
  // The level lint finds nothing wrong with it: the line, its walls, the void
  // under the course, the song and a trigger volume under every trigger.
  const vx::test::Result check =
      vx::test::RunVornexCommand("check", {level.string(), "--content", content.string(), "--no-play"}, dir.path);
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.err.find("fault"), std::string::npos) << check.err;
  // The markers are hints only: nobody turns, so the line runs into the wall past the first corner.
  const fs::path reportFile = dir.path / "report.json";
  const vx::test::Result run = vx::test::RunVornex(
      {level.string(), "--content", content.string(), "--input", (content / "scripts/course-autoplay.json").string(),
       "--seconds", "12", "--field", "Line/MainLine.Over", "--report", reportFile.string()},
      dir.path);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(vx::test::ReadText(reportFile));
  const std::vector<int> over = Frames(report, "Line/MainLine.gameEvents.OnGameOver");
  const std::vector<int> start = Frames(report, "Line/MainLine.gameEvents.OnGameStart");
  ASSERT_EQ(over.size(), 1u);
  ASSERT_EQ(start.size(), 1u);
  // The wall stands 2.5 units past the corner (its near face 2): the line's
  // front meets it when the line is 1.5 units (7.5 frames) past.
  EXPECT_NEAR(over[0] - start[0], plan.turns[0] * 60.0 + 7.5, 2.0);
  EXPECT_TRUE(Frames(report, "Line/MainLine.gameEvents.OnChangeDirection").empty());
}

}  // namespace
}  // namespace vx::course
