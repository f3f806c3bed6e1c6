// Scene files built to exhaust the reader: nesting far deeper than any real
// file, and parent chains as long as the whole scene.
#include "engine/core/FileRead.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneFile.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pthread.h>
#include <sys/stat.h>

#include <functional>
#include <string>

namespace vx {
namespace {

std::string Nested(int depth, const std::string& inner = "0") {
  return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

TEST(SceneLimits, NestingTooDeepIsRefusedWhereTheFileIsParsed) {
  testing::RegisterTestComponents();
  constexpr int kDeep = 100000;
  const std::pair<const char*, std::string> cases[] = {
      {"a position", R"({"objects": [{"id": 1, "position": )" + Nested(kDeep) + "}]}"},
      {"an id", R"({"objects": [{"id": )" + Nested(kDeep) + "}]}"},
      {"asset params", R"({"assets": [{"kind": "note", "name": "N", "params": {"text": )" + Nested(kDeep) + "}}]}"},
      {"a field",
       R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"Steps": )" + Nested(kDeep) + "}}]}]}"},
      {"just past the cap", R"({"objects": [{"id": 1, "position": )" + Nested(128) + "}]}"},
  };
  for (const auto& [what, text] : cases) {
    try {
      ParseSceneText(text, "scenes/deep.json");
      ADD_FAILURE() << "accepted " << what;
    } catch (const SceneError& e) {
      EXPECT_STREQ(e.what(), "scenes/deep.json: JSON nested deeper than 128 levels") << what;
    }
  }
  // Brackets inside strings, escaped quotes included, are text, not nesting.
  const std::string brackets(200, '[');
  const ParsedScene named =
      ParseSceneText(R"({"objects": [{"id": 1, "name": "say \")" + brackets + R"(\" and {"}]})", "s.json");
  EXPECT_EQ((*named.json)["objects"][0]["name"], "say \"" + brackets + "\" and {");

  // At the cap it parses; the reader then names the field as for any bad value.
  World world;
  const ParsedScene atCap = ParseSceneText(R"({"objects": [{"id": 1, "position": )" + Nested(125) + "}]}", "s.json");
  try {
    BuildScene(world, atCap, {});
    ADD_FAILURE() << "a nested position was accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("field position"), std::string::npos) << e.what();
  }
}

TEST(SceneLimits, FilesThatAreNotRegularFilesAreRefused) {
  testing::TempContent content;
  const auto fifo = content.Root() / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& file : {fifo, content.Root()}) {
    try {
      ParseSceneFile(file, "scene");
      ADD_FAILURE() << file;
    } catch (const SceneError& e) {
      EXPECT_STREQ(e.what(), "scene: cannot read the file: not a regular file");
    }
  }
}

// A file over the size limit is refused, whether its size shows before the
// read or only while reading (a file that grows, or one of /proc's).
TEST(SceneLimits, FilesOverTheSizeLimitAreRefused) {
  testing::TempContent content;
  const auto file = content.Root() / "big.json";
  content.Write("big.json", std::string(100, ' '));
  std::string why;
  EXPECT_FALSE(ReadRegularFile(file, 99, &why));
  EXPECT_EQ(why, "larger than 99 bytes");
  EXPECT_EQ(ReadRegularFile(file, 100, &why).value_or(""), std::string(100, ' '));
  // A huge (sparse) file is refused from its size, before anything is allocated for it.
  std::filesystem::resize_file(file, std::uintmax_t{1} << 36);
  EXPECT_FALSE(ReadRegularFile(file, 100, &why));
  EXPECT_EQ(why, "larger than 100 bytes");
  why.clear();
  EXPECT_FALSE(ReadRegularFile("/proc/self/maps", 16, &why));  // stat says 0 bytes
  EXPECT_EQ(why, "larger than 16 bytes");
}

// A scene of millions of objects (a 246 MB file of 5.5 million took 5 GB and
// 8.6 s to build) is refused once parsed, before any object is made. The cap
// counts objects and templates together.
TEST(SceneLimits, MoreObjectsThanASceneMayHoldAreRefusedBeforeBuilding) {
  const auto entries = [](int count, int firstId) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(firstId + i) + "}";
    return text;
  };
  const std::pair<const char*, std::string> cases[] = {
      {"objects", "{\"objects\": [" + entries(200001, 0) + "]}"},
      {"objects and templates",
       "{\"objects\": [" + entries(150000, 0) + "], \"templates\": [" + entries(50001, 150000) + "]}"},
  };
  for (const auto& [what, text] : cases) {
    World world;
    try {
      BuildScene(world, ParseSceneText(text, "scenes/huge.json"));
      ADD_FAILURE() << "accepted " << what;
    } catch (const SceneError& e) {
      EXPECT_STREQ(e.what(), "scenes/huge.json: 200001 objects and templates, more than the 200000 a scene may hold")
          << what;
    }
    EXPECT_EQ(world.ObjectCount(), 0u) << what;
  }
}

// Runs `body` on a thread with a 1 MiB stack (a background loader's size on
// some platforms), where recursing once per object of a long chain overflows.
void OnSmallStack(std::function<void()> body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, size_t{1} << 20);
  pthread_t thread;
  auto run = [](void* f) -> void* {
    (*static_cast<std::function<void()>*>(f))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &body), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// Each object's active flag follows from its parent's, and teardown does not
// recurse, however long the chain.
TEST(SceneLimits, AChainOfParentsAsLongAsTheSceneLoadsAndGoesAway) {
  OnSmallStack([] {
    constexpr int kLength = 100000;
    std::string text = R"({"objects": [{"id": 0, "name": "Root"})";
    for (int i = 1; i < kLength; ++i)
      text += ",{\"id\":" + std::to_string(i) + ",\"parent\":" + std::to_string(i - 1) + "}";
    text += R"(, {"id": "leaf", "name": "Leaf", "parent": )" + std::to_string(kLength - 1) + "}]}";
    {
      World world;
      BuildScene(world, ParseSceneText(text, "chain.json"), {});
      EXPECT_EQ(world.ObjectCount(), static_cast<size_t>(kLength) + 1);
      SceneObject* leaf = world.FindObjectByName("Leaf");
      ASSERT_NE(leaf, nullptr);
      EXPECT_TRUE(leaf->ActiveInHierarchy());
      SceneObject* root = world.FindObjectByName("Root");
      root->SetActive(false);
      EXPECT_FALSE(leaf->ActiveInHierarchy());
      root->SetActive(true);
      EXPECT_TRUE(leaf->ActiveInHierarchy());
      // Saving walks the same chain.
      EXPECT_EQ(SaveScene(world)["objects"].size(), static_cast<size_t>(kLength) + 1);
      world.Destroy(*root);
      world.Frame(1.0f / 60);
      EXPECT_EQ(world.ObjectCount(), 0u);
    }
    {
      // An inactive root read from the file: the whole chain starts inactive.
      std::string inactive = text;
      inactive.replace(inactive.find(R"("name": "Root")"), 14, R"("name": "Root", "active": false)");
      World world;
      BuildScene(world, ParseSceneText(inactive, "chain.json"), {});
      EXPECT_FALSE(world.FindObjectByName("Root"));
      EXPECT_EQ(world.ObjectCount(), static_cast<size_t>(kLength) + 1);
    }  // the world goes with the chain still in it
  });
}

}  // namespace
}  // namespace vx
