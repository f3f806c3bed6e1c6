#include "engine/scene/BuildList.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(BuildListTest, NamesScenesByFileInBuildIndexOrder) {
  testing::TempContent content;
  const BuildList list =
      BuildList::FromText(content.Root(), R"({"scenes": ["scenes/menu.json", "scenes/level1.json"]})", "build.json");
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.At(0).name, "menu");
  EXPECT_EQ(list.IndexOf("level1"), 1);
  EXPECT_EQ(list.IndexOf("level2"), std::nullopt);
  EXPECT_EQ(list.IndexOfPath(content.Root() / "scenes" / "." / "level1.json"), 1);
}

TEST(BuildListTest, BadListsAreRefusedWithTheEntryNamed) {
  testing::TempContent content;
  const std::pair<std::string, const char*> cases[] = {
      {R"({"scenes": [)", "build.json: malformed JSON"},
      {R"({"scenes": )" + std::string(200, '[') + std::string(200, ']') + "}",
       "build.json: JSON nested deeper than 128"},
      {R"({"scenes": [1e400]})", "build.json: a number does not fit a double"},
      {R"({"levels": []})", "build.json: expected"},
      {R"({"scenes": [], "extra": 1})", "unknown key \"extra\""},
      {R"({"scenes": [3]})", "scenes[0] must be a path"},
      {R"({"scenes": ["../out.json"]})", "scenes[0]: content path \"../out.json\" leads outside"},
      {R"({"scenes": ["a/x.json", "b/x.json"]})", "scenes[1]: a scene named \"x\" is listed twice"},
  };
  for (const auto& [text, fragment] : cases) {
    try {
      BuildList::FromText(content.Root(), text, "build.json");
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(BuildList::Read(content.Root(), content.Root() / "missing.json"), std::runtime_error);
}

}  // namespace
}  // namespace vx
