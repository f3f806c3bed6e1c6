// Every level of the build list plays itself to the win in autoplay, with
// every diamond: a level is a scene with a finish gate's win zone and guide
// markers. The taps launch the platform and start the run; the markers turn.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool HasComponent(const Json& scene, const std::string& type) {
  for (const auto& o : scene["objects"])
    for (const auto& c : o.value("components", Json::array()))
      if (c["type"] == type) return true;
  return false;
}

TEST(LevelsRunTest, EveryLevelOfTheBuildListWinsInAutoplayWithAllItsDiamonds) {
  const fs::path root = vx::test::SourceRoot();
  ASSERT_FALSE(root.empty()) << "VX_SOURCE_DIR is not set";
  const fs::path content = root / "content";
  const fs::path dir = vx::test::FreshDir("levels");

  const Json build = Json::parse(vx::test::ReadText(content / "build.json"));
  std::vector<std::string> levels;
  for (const auto& entry : build["scenes"]) {
    const fs::path file = content / entry.get<std::string>();
    const Json scene = Json::parse(vx::test::ReadText(file));
    if (HasComponent(scene, "EndingInvokeTrigger") && HasComponent(scene, "GuideTap"))
      levels.push_back(file.stem().string());
  }
  // The three demo levels right after the menu, and the test course.
  ASSERT_GE(levels.size(), 4u);
  EXPECT_EQ(build["scenes"][0], "scenes/menu.json");
  EXPECT_EQ(levels[0], "morning-light");
  EXPECT_EQ(levels[1], "paper-lanterns");
  EXPECT_EQ(levels[2], "red-engine");

  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    const fs::path report = dir / (level + ".json");
    const vx::test::Result r = vx::test::RunVornex(
        {level, "--content", content.string(), "--input", (content / "scripts/course-autoplay.json").string(),
         "--seconds", "240", "--set", "GuideTap.AutoPlay=true", "--field", "Line/MainLine.Win", "--field",
         "Line/MainLine.DiamondCount", "--field", "Line/MainLine.gUIObjects.LevelInformation.MaxDiamondCount",
         "--report", report.string()},
        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json out = Json::parse(vx::test::ReadText(report));
    EXPECT_TRUE(out["errors"].empty()) << out["errors"].dump();
    const Json& line = out["objects"]["Line"]["fields"];
    EXPECT_EQ(line["MainLine.Win"], true);
    EXPECT_EQ(line["MainLine.DiamondCount"], line["MainLine.gUIObjects.LevelInformation.MaxDiamondCount"]);
    size_t wins = 0, losses = 0;
    for (const auto& e : out["events"]) {
      wins += e["event"] == "Line/MainLine.gameEvents.OnGameWin";
      losses += e["event"] == "Line/MainLine.gameEvents.OnGameOver";
    }
    EXPECT_EQ(wins, 1u);
    EXPECT_EQ(losses, 0u);
  }
  fs::remove_all(dir);
}

}  // namespace
