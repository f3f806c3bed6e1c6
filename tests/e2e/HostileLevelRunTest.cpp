// `vornex run` on level files built to break the engine: a line scaled or a
// gravity set near the float range, colliders heaped at one point, an event
// list that calls itself, a song cut short, more objects than a scene may hold.
// Each run ends within seconds with at most one clear error line and a plain
// exit status. The levels are the level fuzzer's seeds (fuzz/seeds/level).
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::test::ReadJson;
using vx::test::ReadText;
using vx::test::Result;

class HostileLevelRunTest : public vx::test::VornexTest {
 protected:
  // Runs the level for two seconds with three taps; the wall-clock seconds it took.
  double Play(const fs::path& level, Result& result, const fs::path& contentDir = {}) {
    const auto start = std::chrono::steady_clock::now();
    result =
        RunScene(level.string(), {"--seconds", "2", "--tap", "0.2s", "--tap", "0.4s", "--tap", "0.6s"}, contentDir);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Before the fixes each of these hung, crashed or ran for minutes; a run of
  // two game seconds takes well under a second now, so this is generous.
  static constexpr double kSecondsAllowed = 10.0;
};

TEST_F(HostileLevelRunTest, EachEndsSoonWithAtMostOneClearLine) {
  struct Case {
    const char* level;
    const char* error;  // the one error line of the report, or null for none
  };
  const Case cases[] = {
      {"level", nullptr},
      {"hostile-line-scaled-1e5", nullptr},
      {"hostile-line-scaled-1e38", nullptr},
      {"hostile-gravity-1e5", nullptr},
      {"hostile-gravity-1e38", nullptr},
      {"hostile-gravity-changer-1e5", nullptr},
      {"hostile-heap-of-boxes", nullptr},
      {"hostile-heap-of-bodies", "physics: more than 20000 pairs of colliders overlap at once"},
      {"hostile-turn-calls-turn",
       "event list Line/MainLine.gameEvents.OnChangeDirection: its listeners invoke it again, more than 4 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Result r;
    const double seconds = Play(root / "fuzz" / "seeds" / "level" / (std::string(c.level) + ".json"), r);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_LT(seconds, kSecondsAllowed);
    const Json report = ReadJson(ReportFile());
    EXPECT_EQ(report["frames"], 120);
    if (!c.error) {
      EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
      continue;
    }
    ASSERT_EQ(report["errors"].size(), 1u) << report["errors"].dump();
    EXPECT_NE(report["errors"][0].get<std::string>().find(c.error), std::string::npos) << report["errors"][0];
  }
}

// The heap of bodies, grown from 300 to 10,000: each step cost 2.2 s (the
// broadphase met 50 million overlapping bounds) and loading and leaving the
// level 12 s; the level plays half a second (30 steps) in about two now.
TEST_F(HostileLevelRunTest, TenThousandBodiesAtOnePointPlayInSeconds) {
  Json level = ReadJson(root / "fuzz" / "seeds" / "level" / "hostile-heap-of-bodies.json");
  Json& objects = level["objects"];
  Json body;
  for (size_t i = objects.size(); i-- > 0;)
    if (objects[i]["name"] == "Body") {
      body = objects[i];
      objects.erase(i);
    }
  ASSERT_FALSE(body.is_null());
  for (int i = 0; i < 10000; ++i) {
    body["id"] = "body-" + std::to_string(i);
    objects.push_back(body);
  }
  const fs::path file = dir / "heap-of-10000-bodies.json";
  std::ofstream(file) << level.dump();

  const auto start = std::chrono::steady_clock::now();
  const Result r = RunScene(file.string(), {"--seconds", "0.5", "--tap", "0.2s"});
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kSecondsAllowed);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json report = ReadJson(ReportFile());
  EXPECT_EQ(report["frames"], 30);
  ASSERT_EQ(report["errors"].size(), 1u) << report["errors"].dump();
  EXPECT_NE(report["errors"][0].get<std::string>().find(
                "physics: more than 20000 pairs of colliders overlap at once (\"Body\" and \"Body\" among them"),
            std::string::npos)
      << report["errors"][0];
}

// A download that stopped half way: libsndfile finds no end to the OGG. The
// level plays on without its song, and the one line says what is wrong.
TEST_F(HostileLevelRunTest, ASongCutShortIsReportedAsTruncated) {
  const fs::path songs = dir / "content" / "songs";
  fs::create_directories(songs);
  std::ofstream(dir / "content" / "build.json") << R"({"scenes": []})";
  const std::string whole = ReadText(content / "songs" / "neon-steps.ogg");
  std::ofstream(songs / "cut.ogg", std::ios::binary) << whole.substr(0, whole.size() / 2);
  Json level = ReadJson(root / "fuzz" / "seeds" / "level" / "level.json");
  level["assets"] = Json::array({{{"kind", "clip"}, {"name", "Song"}, {"file", "songs/cut.ogg"}}});
  level["objects"].push_back(
      {{"id", "song"}, {"name", "Song"}, {"components", {{{"type", "AudioSource"}, {"fields", {{"Clip", "Song"}}}}}}});
  const fs::path file = dir / "content" / "song-cut-short.json";
  std::ofstream(file) << level.dump();

  Result r;
  EXPECT_LT(Play(file, r, dir / "content"), kSecondsAllowed);
  EXPECT_EQ(r.status, 0) << r.err;
  const Json report = ReadJson(ReportFile());
  ASSERT_EQ(report["errors"].size(), 1u) << report["errors"].dump();
  EXPECT_EQ(report["errors"][0], "audio clip \"Song\": cannot read " + (songs / "cut.ogg").string() +
                                     ": the file is truncated or its length is unknown");
}

// A million objects (31 MB) is refused once parsed, before any is built: exit
// status 1 and one line naming the file.
TEST_F(HostileLevelRunTest, MoreObjectsThanASceneMayHoldAreRefused) {
  const fs::path file = dir / "million.json";
  {
    std::ofstream out(file);
    out << R"({"objects": [)";
    for (int i = 0; i < 1000000; ++i) out << (i ? ",{\"id\":" : "{\"id\":") << i << "}";
    out << "]}";
  }
  Result r;
  EXPECT_LT(Play(file, r), kSecondsAllowed);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornex run: " + file.string() +
                       ": 1000000 objects and templates, more than the 200000 a scene may hold\n");
}

}  // namespace
