// The level of a player's song, built in memory by `vornex run --song` as the
// menu builds it: the same file the builder writes, won in autoplay, and bad
// songs refused in the player's language with nothing kept.
#include "CourseTesting.h"
#include "SongLevel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vx::course {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::SourceDir;

testing::ToolResult RunVornex(std::vector<std::string> args, const fs::path& dir) {
  args.insert(args.begin(), "run");
  return testing::RunTool(VX_VORNEX_BINARY, args, dir);
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(YourSongRunTest, TheSongsLevelIsTheBuildersFileWhereverTheSongLies) {
  testing::TempDir dir;
  const fs::path song = SourceDir() / "content/songs/morning-light.ogg";
  CourseOptions options;
  options.style = Style::Winding;
  options.theme = Theme::Morning;
  options.seed = 4;
  const SongLevel level = BuildYourSongLevel(song, options);
  // Named by a hash of the song, and by its title tag.
  EXPECT_EQ(level.options.clip.rfind("yours/", 0), 0u) << level.options.clip;
  EXPECT_EQ(level.options.clip.size(), std::string("yours/0123456789abcdef.ogg").size()) << level.options.clip;
  EXPECT_EQ(level.options.name, "Morning Light");
  // One path with the builder: vornex-course, given the same names, writes the same file.
  const testing::ToolResult tool = testing::RunCourseTool(
      {song.string(), "--style", "winding", "--theme", "morning", "--seed", "4", "--clip", level.options.clip, "--name",
       level.options.name, "--record-id", std::to_string(level.options.recordId)},
      dir.path);
  ASSERT_EQ(tool.status, 0) << tool.err;
  EXPECT_EQ(tool.out, level.sceneText);
  // A copy elsewhere, under another name and an upper-case extension, makes the same level.
  const fs::path copy = dir.path / "Copy Of It.OGG";
  fs::copy_file(song, copy);
  EXPECT_EQ(BuildYourSongLevel(copy, options).sceneText, level.sceneText);
  // Another song is another clip; a song without a title tag is named by its file.
  const fs::path untagged = dir.path / "my tune.wav";
  testing::WriteWav(untagged, testing::Tone(20.0, 22050, 0.8f), 22050);
  const SongLevel own = BuildYourSongLevel(untagged, options);
  EXPECT_EQ(own.options.name, "my tune");
  EXPECT_NE(own.options.clip, level.options.clip);
  EXPECT_EQ(own.options.clip.substr(own.options.clip.size() - 4), ".wav");
  EXPECT_NE(own.options.recordId, level.options.recordId);
  EXPECT_GE(level.options.recordId, 1'000'000);
}

TEST(YourSongRunTest, TheLevelBuiltInMemoryWinsInAutoplayWithEveryDiamondAndCrown) {
  struct Case {
    const char* song;
    std::vector<std::string> options;
  };
  for (const Case& c :
       {Case{"morning-light", {}}, Case{"paper-lanterns", {"--style", "winding", "--theme", "lanterns"}},
        Case{"red-engine", {"--density", "2.5", "--theme", "machine", "--seed", "12"}}}) {
    SCOPED_TRACE(c.song);
    testing::TempDir dir;
    // The song lies outside the content folder, as a player's does.
    const fs::path song = dir.path / (std::string(c.song) + ".ogg");
    fs::copy_file(SourceDir() / "content/songs" / song.filename(), song);
    std::vector<std::string> args = {"--song",    song.string(),
                                     "--input",   (SourceDir() / "content/scripts/course-autoplay.json").string(),
                                     "--set",     "GuideTap.AutoPlay=true",
                                     "--seconds", "200"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const testing::ToolResult r = RunVornex(args, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json report = Json::parse(r.out);
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    bool won = false;
    for (const Json& e : report["events"]) won |= e["event"] == "Line/MainLine.gameEvents.OnGameWin";
    EXPECT_TRUE(won);
    // Its records under the song's own id.
    const std::string id = std::to_string(SongRecordId(SongHash(testing::Slurp(song))));
    EXPECT_EQ(report["store"][id + "Percentage"], 100) << report["store"].dump();
    EXPECT_EQ(report["store"][id + "DiamondCount"], 10);
    EXPECT_EQ(report["store"][id + "CrownCount"], 3);
    // Built in memory: nothing kept beside the song.
    EXPECT_EQ(Entries(dir.path),
              (std::vector<std::string>{song.filename().string(), "tool-stderr.txt", "tool-stdout.txt"}));
  }
}

// The result screen's replay builds the level again from what was made in memory.
TEST(YourSongRunTest, TheLevelBuiltInMemoryPlaysAgainAfterALoss) {
  testing::TempDir dir;
  const testing::ToolResult r =
      RunVornex({"--song", (SourceDir() / "content/songs/morning-light.ogg").string(), "--tap", "0.2s", "--tap", "1.9s",
                 "--call", "Replay Button/SceneLoader.Click@15s", "--tap", "16s", "--tap", "17.7s", "--seconds", "20"},
                dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json report = Json::parse(r.out);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  EXPECT_EQ(report["scene"], "Morning Light");
  std::vector<std::string> outcomes;
  for (const Json& e : report["events"]) {
    const std::string label = e["event"];
    if (label.find("OnGame") != std::string::npos) outcomes.push_back(label.substr(label.rfind('.') + 1));
  }
  // Never turning, the line dies at the first corner; played again, it starts again.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"OnGameStart", "OnGameOver", "OnGameStart"}));
}

TEST(YourSongRunTest, BadSongsAreRefusedInThePlayersLanguageAndNothingRuns) {
  testing::TempDir dir;
  for (const testing::BadSong& c : testing::MakeBadSongs(dir.path)) {
    for (const auto& [language, says] : {std::pair{"en", c.says}, std::pair{"zh", c.saysZh}}) {
      SCOPED_TRACE(c.song.filename().string() + " in " + language);
      const testing::ToolResult r = RunVornex({"--song", c.song.string(), "--language", language}, dir.path);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.song.string()), std::string::npos) << r.err;   // names the song
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // one line
      EXPECT_TRUE(r.out.empty());                                           // no report of a run
    }
  }
}

TEST(YourSongRunTest, SongOptionsNeedASongAndNoSceneBesideIt) {
  testing::TempDir dir;
  const std::string song = (SourceDir() / "content/songs/morning-light.ogg").string();
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Case& c :
       {Case{{"--style", "winding", "menu"}, "--song"}, Case{{"--song", song, "menu"}, "excludes"},
        Case{{"--song", song, "--style", "spiral"}, "spiral"}, Case{{"--song", song, "--density", "9"}, "--density"},
        Case{{"--song", song, "--record-guides", (dir.path / "g.json").string()}, "--record-guides"}}) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const testing::ToolResult r = RunVornex(c.args, dir.path);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
}  // namespace vx::course
