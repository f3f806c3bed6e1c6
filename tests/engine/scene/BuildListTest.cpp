/*
 * Reads build lists from JSON text and checks the lookups by index, name and path, the refusal of
 * bad lists, and the time a very long one takes. No scene file is written, so the lists are built
 * from their paths alone. Entries count from 0 in the order of the text, and a name that is not
 * listed gives no index.
 */
#include "engine/scene/BuildList.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>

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
  // The extra "." checks that paths are compared in normalized form and not letter by letter.
  EXPECT_EQ(list.IndexOfPath(content.Root() / "scenes" / "." / "level1.json"), 1);
}

TEST(BuildListTest, BadListsAreRefusedWithTheEntryNamed) {
  testing::TempContent content;
  // The text is a std::string because the nesting row is put together at run time: 200 open
  // brackets, past the limit of 128 that its message names.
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
      // ADD_FAILURE does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(BuildList::Read(content.Root(), content.Root() / "missing.json"), std::runtime_error);
}

// A list as long as a generated game may ship: reading it and looking a name up
// must not grow with the square of its length (that took 12 to 23 s for this
// one; it takes under a second now, bench_scene's BM_ReadBuildList).
TEST(BuildListTest, ALongListIsReadAndSearchedQuickly) {
  testing::TempContent content;
  constexpr int kScenes = 100000;
  std::string text = R"({"scenes": [)";
  for (int i = 0; i < kScenes; ++i) text += fmt::format(R"({}"scenes/s{}.json")", i ? "," : "", i);
  text += "]}";
  // The clock starts after the text is put together, so only reading and the three lookups are
  // timed.
  const auto start = std::chrono::steady_clock::now();
  const BuildList list = BuildList::FromText(content.Root(), text, "build.json");
  EXPECT_EQ(list.IndexOf("missing"), std::nullopt);
  EXPECT_EQ(list.IndexOf("s99999"), kScenes - 1);
  EXPECT_EQ(list.IndexOfPath(content.Root() / "scenes" / "s5.json"), 5);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 10 s lies between the two timings given above, which leaves room for a slow machine.
  EXPECT_LT(seconds, 10.0) << "a list of " << kScenes << " scenes";
}

}  // namespace
}  // namespace vx
