// What a newcomer meets first, run on the real vornex binary: the version, the
// content folder found wherever the program starts, scene files played by
// path, the headless play's summary line, runs that keep the player's records
// untouched, and one data folder for the store and the quality level.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::test::ReadText;
using vx::test::Result;
using vx::test::RunVornexCommand;

// Sets an environment variable for the test (and the programs it starts), restored after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class NewcomerRunTest : public vx::test::VornexTest {};

TEST_F(NewcomerRunTest, PrintsItsVersion) {
  const fs::path out = dir / "out.txt";
  const Result r = RunVornexCommand("--version", {}, dir, out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadText(out).rfind("vornex 0.", 0), 0u) << ReadText(out);
}

// No --content and a working folder with no content in it: the content beside
// the executable (linked there by the build, installed beside it by cmake --install).
TEST_F(NewcomerRunTest, FindsItsContentWhereverItIsStarted) {
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  const fs::path report = dir / "report.json";
  const Result r = vx::test::RunVornex({"demo", "--frames", "3", "--report", report.string()}, dir);
  fs::current_path(before);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Json::parse(ReadText(report))["scene"], "demo");
}

// A run given no --store writes nowhere a player's records are: not $VORNEX_STORE
// (DIR/store.sqlite, set by RunVornexCommand), not the data folder. Its records
// are still in the report.
TEST_F(NewcomerRunTest, ARunLeavesThePlayersStoreAlone) {
  const ScopedEnv data("XDG_DATA_HOME", (dir / "data").c_str());
  const fs::path report = dir / "report.json";
  const Result r = RunVornexCommand(
      "run",
      {"course", "--content", content.string(), "--input", (content / "scripts" / "course-lose.json").string(),
       "--frames", "400", "--report", report.string()},
      dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(ReadText(report));
  EXPECT_GT(j["store"]["1Percentage"].get<int>(), 0);  // the lost run raised its best
  EXPECT_TRUE(j["storeFile"].is_null());
  EXPECT_FALSE(fs::exists(dir / "store.sqlite"));
  EXPECT_FALSE(fs::exists(dir / "data"));
}

// Without a display, `vornex play FILE` plays the file headless: the report on
// standard output, one summary line on standard error.
TEST_F(NewcomerRunTest, PlaysASceneFileByPathAndSumsTheRunUp) {
  const ScopedEnv display("DISPLAY", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  const fs::path out = dir / "out.json";
  const Result r = RunVornexCommand(
      "play", {(content / "scenes" / "course.json").string(), "--content", content.string()}, dir, out);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json j = Json::parse(ReadText(out));  // standard output is the report alone
  EXPECT_EQ(j["frames"], 600);
  EXPECT_NE(r.err.find("course: not started, 0%, 0 diamonds, 0 crowns, 600 frames, 10.00 s"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir / "store.sqlite"));  // headless play is a run: the player's store stays as it was

  // With no scene, the first level of the build list (after the menu) plays itself and wins.
  const Result demo = RunVornexCommand("play", {"--content", content.string()}, dir, out);
  ASSERT_EQ(demo.status, 0) << demo.err;
  EXPECT_NE(demo.err.find("morning-light: won, 100%, 10 diamonds, 3 crowns, 9000 frames, 150.00 s"), std::string::npos)
      << demo.err;
  EXPECT_EQ(Json::parse(ReadText(out))["objects"]["Line"]["fields"]["MainLine.Win"], true);
}

// `vornex play --set` sets fields as `vornex run --set` does: the course,
// which its two launch taps alone lose, plays itself in autoplay; a value of
// the wrong kind is refused, naming the field.
TEST_F(NewcomerRunTest, PlaySetsFieldsAsARunDoes) {
  const ScopedEnv display("DISPLAY", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  const fs::path out = dir / "out.json";
  const std::vector<std::string> course = {
      "course",    "--content", content.string(), "--input", (content / "scripts" / "course-autoplay.json").string(),
      "--seconds", "9"};
  std::vector<std::string> autoplay = course;
  autoplay.insert(autoplay.end(), {"--set", "GuideTap.AutoPlay=true"});
  const Result won = RunVornexCommand("play", autoplay, dir, out);
  ASSERT_EQ(won.status, 0) << won.err;
  EXPECT_NE(won.err.find("course: won, 100%"), std::string::npos) << won.err;
  const Result alone = RunVornexCommand("play", course, dir, out);
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_NE(alone.err.find("course: lost"), std::string::npos) << alone.err;

  std::vector<std::string> wrong = course;
  wrong.insert(wrong.end(), {"--set", "GuideTap.AutoPlay=yes"});
  const Result refused = RunVornexCommand("play", wrong, dir, out);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("vornex play: "), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("GuideTap.AutoPlay=yes: field AutoPlay: expected a boolean"), std::string::npos)
      << refused.err;
}

// `vornex types` lists every type in name order; a type it does not have is
// an error (exit 2) that names the nearest one.
TEST_F(NewcomerRunTest, TypesListsEveryTypeInOrderAndRefusesAnUnknownOne) {
  const fs::path out = dir / "types.txt";
  Result r = RunVornexCommand("types", {}, dir, out);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  std::istringstream lines(ReadText(out));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != ' ') names.push_back(line.substr(0, line.find(' ')));
  EXPECT_GT(names.size(), 50u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "MainLine"), names.end());

  r = RunVornexCommand("types", {"MainLine", "Mainline"}, dir, out);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("unknown component type \"Mainline\"; did you mean MainLine?"), std::string::npos) << r.err;
}

// The quality level is kept in the store's data folder; one an earlier build
// kept in its own folder is carried over, not lost.
TEST_F(NewcomerRunTest, TheQualityLevelLivesBesideTheStore) {
  const ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  const ScopedEnv data("XDG_DATA_HOME", dir.c_str());
  fs::create_directories(dir / "Vornex" / "Vornex");
  std::ofstream(dir / "Vornex" / "Vornex" / "quality.txt") << "1\n";
  const Result r = RunVornexCommand("play", {"demo", "--content", content.string(), "--frames", "2"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadText(dir / "vornex" / "quality.txt"), "1\n");
}

}  // namespace
