// The levels built from the player's songs, kept in the data folder: one
// file per song and options, the same file a headless run builds, listed,
// removed with their song once no level plays it, and played and checked by
// the real program from there.
#include "CourseTesting.h"
#include "KeptLevels.h"
#include "SongLevel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vx::course {
namespace {

namespace fs = std::filesystem;
using testing::SourceDir;

std::vector<std::string> Names(const std::vector<KeptLevel>& levels) {
  std::vector<std::string> names;
  for (const KeptLevel& l : levels) names.push_back(l.name + " " + l.scene.filename().string());
  return names;
}

TEST(KeptLevelsTest, KeepsOneFilePerSongAndOptionsListsThemAndRemovesTheSongWithItsLastLevel) {
  testing::TempDir dir;
  const fs::path picked = dir.path / "picked/Some Song.ogg";
  fs::create_directories(picked.parent_path());
  fs::copy_file(SourceDir() / "content/songs/morning-light.ogg", picked);
  const KeptLevels kept(dir.path / "data/songs");
  EXPECT_TRUE(kept.List().empty());  // no folder yet

  CourseOptions winding;
  winding.style = Style::Winding;
  std::vector<double> progress;
  const KeptLevel a = kept.Keep(picked, winding, [&](double done) { progress.push_back(done); });
  // Told as it goes, a hundredth or so at a time, never back, to the end.
  ASSERT_GT(progress.size(), 50u);
  EXPECT_LT(progress.front(), 0.05);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0);
  EXPECT_EQ(a.name, "Morning Light");
  EXPECT_EQ(a.scene.parent_path(), kept.Folder());
  // The kept file is the level a headless run builds of the song, and its song a copy of it.
  EXPECT_EQ(testing::Slurp(a.scene), BuildYourSongLevel(picked, winding).sceneText);
  EXPECT_EQ(testing::Slurp(a.song), testing::Slurp(picked));
  EXPECT_EQ(a.recordId, SongRecordId(SongHash(testing::Slurp(picked))));
  // The same song and options keep the one level again; other options another, with the same song.
  EXPECT_EQ(kept.Keep(picked, winding).scene, a.scene);
  CourseOptions dense = winding;
  dense.density = 3;
  dense.theme = Theme::Machine;
  const KeptLevel b = kept.Keep(picked, dense);
  EXPECT_NE(b.scene, a.scene);
  EXPECT_EQ(b.song, a.song);
  // A file of another kind in the folder is passed over.
  std::ofstream(kept.Folder() / "notes.json") << "{\"objects\": []}";
  const std::vector<KeptLevel> listed = kept.List();
  ASSERT_EQ(listed.size(), 2u) << ::testing::PrintToString(Names(listed));
  EXPECT_EQ(listed[0].recordId, a.recordId);

  kept.Remove(a);
  EXPECT_FALSE(fs::exists(a.scene));
  EXPECT_TRUE(fs::exists(a.song));  // the other level still plays it
  kept.Remove(b);
  EXPECT_FALSE(fs::exists(b.song));
  EXPECT_TRUE(kept.List().empty());
}

TEST(KeptLevelsTest, ASongThatMakesNoLevelOrCannotBeKeptKeepsNothing) {
  testing::TempDir dir;
  const KeptLevels kept(dir.path / "data/songs");
  fs::create_directories(dir.path / "bad");
  for (const testing::BadSong& c : testing::MakeBadSongs(dir.path / "bad")) {
    SCOPED_TRACE(c.song.filename().string());
    try {
      kept.Keep(c.song, {});
      ADD_FAILURE() << "kept";
    } catch (const SongError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(fs::exists(kept.Folder()));
  // The folder cannot be made: a file stands there.
  std::ofstream(dir.path / "taken") << "a file";
  try {
    KeptLevels(dir.path / "taken/songs").Keep(SourceDir() / "content/songs/morning-light.ogg", {});
    ADD_FAILURE() << "kept";
  } catch (const SongError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be kept"), std::string::npos) << e.what();
  }
  // The level's file cannot be written: the song's copy goes again.
  const KeptLevels blocked(dir.path / "blocked");
  CourseOptions options;
  fs::create_directories(blocked.Folder() / "placeholder");
  const SongLevel level = BuildYourSongLevel(SourceDir() / "content/songs/morning-light.ogg", options);
  const std::string hashName = level.options.clip.substr(std::string("yours/").size());
  fs::create_directories(blocked.Folder() / (fs::path(hashName).stem().string() + "-stairs-1.5-bare-1.json"));
  EXPECT_THROW(blocked.Keep(SourceDir() / "content/songs/morning-light.ogg", options), SongError);
  EXPECT_FALSE(fs::exists(blocked.Folder() / hashName));
}

// The program finds a kept level's song in the data folder: it plays and checks the kept file.
TEST(KeptLevelsTest, TheProgramPlaysAndChecksTheKeptLevel) {
  testing::TempDir dir;
  const fs::path data = dir.path / "data";
  const KeptLevel level =
      KeptLevels(data / "vornex/songs").Keep(SourceDir() / "content/songs/morning-light.ogg", CourseOptions{});
  const testing::ToolResult check = testing::RunTool(VX_VORNEX_BINARY, {"check", level.scene.string()}, dir.path, data);
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("won, 100%, 10 diamonds, 3 crowns"), std::string::npos) << check.out;
  const testing::ToolResult run = testing::RunTool(
      VX_VORNEX_BINARY,
      {"run", level.scene.string(), "--input", (SourceDir() / "content/scripts/course-autoplay.json").string(), "--set",
       "GuideTap.AutoPlay=true", "--seconds", "100"},
      dir.path, data);
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  EXPECT_EQ(report["store"][std::to_string(level.recordId) + "Percentage"], 100);
  // Elsewhere than the data folder that keeps it, its song is not found.
  const testing::ToolResult lost =
      testing::RunTool(VX_VORNEX_BINARY, {"check", level.scene.string()}, dir.path, dir.path / "other");
  EXPECT_EQ(lost.status, 1) << lost.out;
}

// `vornex play --song` keeps the song's level and plays it (headless here, without a display).
TEST(KeptLevelsTest, PlayingASongKeepsItsLevelInTheDataFolder) {
  testing::TempDir dir;
  const fs::path data = dir.path / "data";
  const fs::path song = SourceDir() / "content/songs/red-engine.ogg";
  const testing::ToolResult played = testing::RunTool(
      VX_VORNEX_BINARY, {"play", "--song", song.string(), "--theme", "machine", "--seed", "3", "--seconds", "3"},
      dir.path, data);
  ASSERT_EQ(played.status, 0) << played.err;
  const std::vector<KeptLevel> kept = KeptLevels(data / "vornex/songs").List();
  ASSERT_EQ(kept.size(), 1u);
  CourseOptions options;
  options.theme = Theme::Machine;
  options.seed = 3;
  EXPECT_EQ(testing::Slurp(kept[0].scene), BuildYourSongLevel(song, options).sceneText);
  EXPECT_NE(played.err.find(kept[0].scene.string()), std::string::npos) << played.err;  // what it played
  // A song that makes no level: the reason, and nothing more kept.
  const testing::ToolResult refused = testing::RunTool(
      VX_VORNEX_BINARY, {"play", "--song", (SourceDir() / "content/build.json").string()}, dir.path, data);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("build.json"), std::string::npos) << refused.err;
  EXPECT_EQ(KeptLevels(data / "vornex/songs").List().size(), 1u);
}

// The menu shows the kept levels after the shipped ones, with their records, and plays them.
TEST(KeptLevelsTest, TheMenuShowsAKeptLevelAfterTheShippedOnesAndPlaysIt) {
  testing::TempDir dir;
  const fs::path data = dir.path / "data";
  const fs::path song = dir.path / "my tune.wav";
  testing::WriteWav(song, testing::Tone(20.0, 22050, 0.8f), 22050);
  const KeptLevel level = KeptLevels(data / "vornex/songs").Keep(song, CourseOptions{});
  const std::string store = (data / "vornex/store.sqlite").string();  // the player's own records
  // A won run of it first, for its records.
  const testing::ToolResult won = testing::RunTool(VX_VORNEX_BINARY,
                                                   {"run", level.scene.string(), "--store", store, "--input",
                                                    (SourceDir() / "content/scripts/course-autoplay.json").string(),
                                                    "--set", "GuideTap.AutoPlay=true", "--seconds", "40"},
                                                   dir.path, data);
  ASSERT_EQ(won.status, 0) << won.err;
  ASSERT_EQ(nlohmann::json::parse(won.out)["store"][std::to_string(level.recordId) + "Percentage"], 100);

  // Three steps right, past the three shipped levels, then play.
  const auto menu = [&](std::vector<std::string> more, bool ownStore) {
    std::vector<std::string> args = {"run",     "menu",
                                     "--tap",   "10@1160,360",
                                     "--tap",   "50@1160,360",
                                     "--tap",   "90@1160,360",
                                     "--field", "Level Name/Text.text",
                                     "--field", "Diamonds/Text.text",
                                     "--field", "Percentage/Text.text",
                                     "--field", "Preview Song/AudioSource.Clip"};
    if (!ownStore) args.insert(args.end(), {"--store", store});
    args.insert(args.end(), more.begin(), more.end());
    const testing::ToolResult r = testing::RunTool(VX_VORNEX_BINARY, args, dir.path, data);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
  };
  const nlohmann::json shown = menu({"--frames", "140", "--field", "Level my tune/LevelInformation.SceneName",
                                     "--field", "Level red-engine/LevelInformation.SceneName"},
                                    false);
  EXPECT_TRUE(shown["errors"].empty()) << shown["errors"].dump();
  // Its model one step after the last shipped one, the carousel slid to it.
  EXPECT_NEAR(shown["objects"]["Level my tune"]["position"][0].get<double>(), 0.0, 1e-3);
  EXPECT_NEAR(shown["objects"]["Level red-engine"]["position"][0].get<double>(), -7.0, 1e-3);
  EXPECT_EQ(shown["objects"]["Level Name"]["fields"]["Text.text"], "my tune");
  EXPECT_EQ(shown["objects"]["Percentage"]["fields"]["Text.text"], "100%");
  EXPECT_EQ(shown["objects"]["Diamonds"]["fields"]["Text.text"], "10/10");
  // Its song is the preview, decoded once it is chosen.
  EXPECT_EQ(shown["objects"]["Preview Song"]["fields"]["AudioSource.Clip"], "yours/" + level.song.filename().string());
  const nlohmann::json played = menu({"--tap", "140@640,190", "--frames", "200"}, false);
  EXPECT_TRUE(played["errors"].empty()) << played["errors"].dump();
  EXPECT_EQ(played["scene"], level.scene.stem().string());
  // A run with a store of its own is not the player's: the shipped levels alone.
  const nlohmann::json own = menu({"--frames", "140"}, true);
  EXPECT_EQ(own["objects"]["Level Name"]["fields"]["Text.text"], "红色引擎");
}

// The remove button shows only on a kept level; its click removes the level for good and from the carousel.
TEST(KeptLevelsTest, TheMenusRemoveButtonForgetsTheSelectedKeptLevel) {
  testing::TempDir dir;
  const fs::path data = dir.path / "data";
  const KeptLevels kept(data / "vornex/songs");
  const fs::path first = dir.path / "first tune.wav", second = dir.path / "second tune.wav";
  testing::WriteWav(first, testing::Tone(20.0, 22050, 0.8f), 22050);
  testing::WriteWav(second, testing::Tone(21.0, 22050, 0.7f), 22050);
  const KeptLevel a = kept.Keep(first, {});
  const KeptLevel b = kept.Keep(second, {});
  const testing::ToolResult r =
      testing::RunTool(VX_VORNEX_BINARY, {"run",      "menu",
                                          "--store",  (data / "vornex/store.sqlite").string(),
                                          "--tap",    "10@1160,360",
                                          "--tap",    "50@1160,360",
                                          "--tap",    "90@1160,360",
                                          "--tap",    "140@875,192",
                                          "--frames", "150",
                                          "--trace",  "Remove Button/active",
                                          "--field",  "Level Name/Text.text",
                                          "--field",  "Level second tune/LevelInformation.ModelPosition"},
                       dir.path, data);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json report = nlohmann::json::parse(r.out);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  const nlohmann::json& trace = report["trace"];
  EXPECT_EQ(trace[5]["values"]["Remove Button/active"], false);   // a shipped level
  EXPECT_EQ(trace[139]["values"]["Remove Button/active"], true);  // the first kept one
  // Gone from the folder, its song too; the next kept level takes its place.
  EXPECT_FALSE(fs::exists(a.scene));
  EXPECT_FALSE(fs::exists(a.song));
  EXPECT_TRUE(fs::exists(b.scene));
  EXPECT_EQ(report["objects"]["Level Name"]["fields"]["Text.text"], "second tune");
  EXPECT_NEAR(report["objects"]["Level second tune"]["position"][0].get<double>(), 0.0, 1e-3);
  // One step after the last shipped level, where the removed one stood.
  const nlohmann::json& place = report["objects"]["Level second tune"]["fields"]["LevelInformation.ModelPosition"];
  ASSERT_EQ(place.size(), 3u) << place.dump();
  EXPECT_NEAR(place[0].get<double>(), -21.0, 1e-3) << place.dump();
}

// A song dropped on the menu is built into a kept level and joins the carousel, selected;
// one that makes no level says why, in the player's language.
TEST(KeptLevelsTest, ASongDroppedOnTheMenuBecomesAKeptLevelThere) {
  testing::TempDir dir;
  const fs::path data = dir.path / "data";
  const fs::path song = dir.path / "dropped tune.wav";
  testing::WriteWav(song, testing::Tone(20.0, 22050, 0.8f), 22050);
  const fs::path script = dir.path / "drops.json";
  const auto drop = [](int frame, const fs::path& file) {
    return nlohmann::json{
        {"frame", frame}, {"call", "Level Models/KeptSongLevels.BuildSong"}, {"args", {file.string()}}};
  };
  // The choice's buttons first: winding, the next difficulty, the first theme.
  const auto call = [](int frame, const char* op) {
    return nlohmann::json{{"frame", frame}, {"call", std::string("Level Models/KeptSongLevels.") + op}};
  };
  std::ofstream(script) << nlohmann::json{{"events",
                                           {call(1, "NextStyle"), call(2, "NextDensity"), call(3, "NextTheme"),
                                            drop(5, song), drop(20, SourceDir() / "content/build.json")}}}
                               .dump();
  const testing::ToolResult r =
      testing::RunTool(VX_VORNEX_BINARY, {"run",        "menu",
                                          "--store",    (data / "vornex/store.sqlite").string(),
                                          "--input",    script.string(),
                                          "--language", "zh",
                                          "--frames",   "30",
                                          "--trace",    "Level Name/Text.text",
                                          "--field",    "Song Status/Text.text",
                                          "--field",    "Level dropped tune/LevelInformation.ModelPosition",
                                          "--field",    "Style Text/Text.text",
                                          "--field",    "Density Text/Text.text",
                                          "--field",    "Theme Text/Text.text"},
                       dir.path, data);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json report = nlohmann::json::parse(r.out);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  // Kept as vornex play --song keeps it, and selected from the frame it is taken in on.
  const std::vector<KeptLevel> kept = KeptLevels(data / "vornex/songs").List();
  ASSERT_EQ(kept.size(), 1u);
  CourseOptions chosen;
  chosen.style = Style::Winding;
  chosen.density = 2.5;
  chosen.theme = Theme::Morning;
  EXPECT_EQ(testing::Slurp(kept[0].scene), BuildYourSongLevel(song, chosen).sceneText);
  EXPECT_NE(kept[0].scene.filename().string().find("-winding-2.5-morning-1.json"), std::string::npos);
  EXPECT_EQ(report["objects"]["Style Text"]["fields"]["Text.text"], "风格：蜿蜒");
  EXPECT_EQ(report["objects"]["Density Text"]["fields"]["Text.text"], "难度：困难");
  EXPECT_EQ(report["objects"]["Theme Text"]["fields"]["Text.text"], "主题：晨光");
  EXPECT_NE(report["trace"][5]["values"]["Level Name/Text.text"], "dropped tune");
  EXPECT_EQ(report["trace"][8]["values"]["Level Name/Text.text"], "dropped tune");
  const nlohmann::json& place = report["objects"]["Level dropped tune"]["fields"]["LevelInformation.ModelPosition"];
  ASSERT_EQ(place.size(), 3u);
  EXPECT_NEAR(place[0].get<double>(), -21.0, 1e-3);
  // The second drop is not a song.
  const nlohmann::json& status = report["objects"]["Song Status"];
  EXPECT_NE(status["shown"]["Text.text"].get<std::string>().find("不是能读取的歌曲"), std::string::npos)
      << status.dump();
}

}  // namespace
}  // namespace vx::course
