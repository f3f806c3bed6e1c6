// `vornex-course --menu` puts the level it makes into the game: the build
// list names it, the menu's carousel shows it after the other levels with its
// name, and its start button plays it. A level made again keeps its one entry
// and its record id; a new one takes a record id no other level uses, and a
// record id that is taken, or one of the content that does not read, is
// refused with nothing written.
#include "CourseTesting.h"
#include "VornexProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace vx::course {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::Slurp;
using testing::SourceDir;

// The menu's buttons (1280×720, origin bottom left).
constexpr const char* kRightArrow = "1160,360";
constexpr const char* kPlay = "640,190";

class CourseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(SourceDir() / "content", content, fs::copy_options::recursive);
    song = (content / "songs" / "glass-canyon.ogg").string();
  }

  // The builder's run with --menu, writing scenes/NAME.json of the copied content.
  testing::ToolResult Build(const std::string& name, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {
        song, "--content", content.string(), "-o", (content / "scenes" / (name + ".json")).string(), "--menu"};
    args.insert(args.end(), more.begin(), more.end());
    return testing::RunCourseTool(args, dir.path);
  }

  // (record id, name, scene) of each level on the menu's carousel, in its order.
  std::vector<std::tuple<int, std::string, std::string>> Carousel() const {
    const Json menu = Json::parse(Slurp(content / "scenes" / "menu.json"));
    std::map<std::string, Json> infos;
    Json order;
    for (const auto& o : menu["objects"])
      for (const auto& c : o.value("components", Json::array())) {
        if (c["type"] == "LevelInformation") infos[o["id"]] = c["fields"];
        if (c["type"] == "MenuSettings") order = c["fields"]["LevelInfos"];
      }
    std::vector<std::tuple<int, std::string, std::string>> levels;
    for (const auto& id : order) {
      const Json& f = infos.at(id.get<std::string>());
      levels.emplace_back(f["RecordId"].get<int>(), f["LevelName"].get<std::string>(),
                          f["SceneName"].get<std::string>());
    }
    return levels;
  }

  testing::TempDir dir;
  fs::path content = dir.path / "content";
  std::string song;
};

TEST_F(CourseMenuTest, TheLevelShowsUpOnTheMenuAndPlaysFromIt) {
  const testing::ToolResult built = Build("my-song", {"--name", "玻璃峡谷"});
  ASSERT_EQ(built.status, 0) << built.err;
  const Json build = Json::parse(Slurp(content / "build.json"));
  EXPECT_EQ(build["scenes"].back(), "scenes/my-song.json");
  const auto levels = Carousel();
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[3], std::make_tuple(100, std::string("玻璃峡谷"), std::string("my-song")));
  // The level's own record id is the menu's.
  bool levelHasIt = false;
  const Json level = Json::parse(Slurp(content / "scenes" / "my-song.json"));
  for (const auto& o : level["objects"])
    for (const auto& c : o.value("components", Json::array()))
      if (c["type"] == "MainLine") levelHasIt = c["fields"]["gUIObjects"]["LevelInformation"]["LevelRecordId"] == 100;
  EXPECT_TRUE(levelHasIt);

  // Three steps right, the start button loads it.
  const fs::path reportFile = dir.path / "report.json";
  const vx::test::Result run =
      vx::test::RunVornex({"menu", "--content", content.string(), "--tap", std::string("10@") + kRightArrow, "--tap",
                           std::string("40@") + kRightArrow, "--tap", std::string("70@") + kRightArrow, "--tap",
                           std::string("110@") + kPlay, "--frames", "200", "--report", reportFile.string()},
                          dir.path);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json report = Json::parse(Slurp(reportFile));
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  EXPECT_EQ(report["scene"], "my-song");
}

TEST_F(CourseMenuTest, ALevelMadeAgainKeepsItsEntryAndANewOneTakesAFreeRecordId) {
  ASSERT_EQ(Build("my-song", {"--record-id", "150"}).status, 0);
  const std::string buildList = Slurp(content / "build.json");
  // Made again without a record id: it keeps the one it had, and so its player's records.
  const testing::ToolResult again = Build("my-song", {"--name", "再一次"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Slurp(content / "build.json"), buildList);
  auto levels = Carousel();
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[3], std::make_tuple(150, std::string("再一次"), std::string("my-song")));

  ASSERT_EQ(Build("other").status, 0);
  ASSERT_EQ(Build("third").status, 0);
  levels = Carousel();
  ASSERT_EQ(levels.size(), 6u);
  EXPECT_EQ(std::get<0>(levels[4]), 100);
  EXPECT_EQ(std::get<2>(levels[4]), "other");
  EXPECT_EQ(std::get<0>(levels[5]), 101);  // 100 is the other's
  EXPECT_EQ(std::get<2>(levels[5]), "third");
}

TEST_F(CourseMenuTest, ARecordIdTakenOrUnreadableIsRefusedWithNothingWritten) {
  const std::string buildList = Slurp(content / "build.json"), menu = Slurp(content / "scenes" / "menu.json");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      // Morning Light's, on the menu and in its own scene.
      {{"--record-id", "4"}, "record id 4 is the level morning-light's"},
      // The test course's, in its scene only.
      {{"--record-id", "1"}, "record id 1 is the level course's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const testing::ToolResult refused = Build("my-song", c.args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(content / "scenes" / "my-song.json"));
    EXPECT_EQ(Slurp(content / "build.json"), buildList);
    EXPECT_EQ(Slurp(content / "scenes" / "menu.json"), menu);
  }
  // A level of the build list whose record id is not a number is named, and nothing is written.
  Json course = Json::parse(Slurp(content / "scenes" / "course.json"));
  for (auto& o : course["objects"])
    for (auto& c : o["components"])
      if (c["type"] == "MainLine") c["fields"]["gUIObjects"]["LevelInformation"]["LevelRecordId"] = "one";
  std::ofstream(content / "scenes" / "course.json") << course.dump();
  const testing::ToolResult unreadable = Build("my-song");
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_NE(unreadable.err.find("course.json: [json.exception.type_error.302]"), std::string::npos) << unreadable.err;
  EXPECT_FALSE(fs::exists(content / "scenes" / "my-song.json"));
  EXPECT_EQ(Slurp(content / "scenes" / "menu.json"), menu);

  // A level outside the content folder cannot be on its menu.
  const testing::ToolResult outside = testing::RunCourseTool(
      {song, "--content", content.string(), "-o", (dir.path / "x.json").string(), "--menu"}, dir.path);
  EXPECT_EQ(outside.status, 2);
  EXPECT_NE(outside.err.find("is not inside the content folder"), std::string::npos) << outside.err;
}

}  // namespace
}  // namespace vx::course
