// `vornex run LEVEL --from SECONDS`: on every level of the build list, at
// several moments, the line is put within one frame's travel of where the
// full autoplay run has it at that moment of the song, with its heading and
// speed; from there the guide markers no longer turn it; a moment the level
// does not reach is an error naming why.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class FromRunTest : public vx::test::VornexTest {
 protected:
  // The build list's levels: a finish and guide markers.
  std::vector<std::string> Levels() const {
    std::vector<std::string> levels;
    const Json build = vx::test::ReadJson(content / "build.json");
    for (const Json& entry : build["scenes"]) {
      const Json scene = vx::test::ReadJson(content / entry.get<std::string>());
      bool ending = false, guides = false;
      for (const Json& o : scene["objects"])
        for (const Json& c : o.value("components", Json::array())) {
          ending |= c["type"] == "EndingInvokeTrigger";
          guides |= c["type"] == "GuideTap";
        }
      if (ending && guides) levels.push_back(fs::path(entry.get<std::string>()).stem().string());
    }
    return levels;
  }
};

float Distance(const Json& a, const Json& b) {
  float sum = 0;
  for (int i = 0; i < 3; ++i) sum += std::pow(a[i].get<float>() - b[i].get<float>(), 2.0f);
  return std::sqrt(sum);
}

TEST_F(FromRunTest, TheLineIsWhereTheFullRunHasItAtThatMomentWithItsHeadingAndSpeed) {
  const std::vector<std::string> levels = Levels();
  ASSERT_GE(levels.size(), 4u);
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    const Json full = PlayScene(
        level, {"--input", Script("course-autoplay.json"), "--set", "GuideTap.AutoPlay=true", "--seconds", "120",
                "--trace", "Line/position", "--trace", "Line/MainLine.mainObjects.Forward", "--trace",
                "Line/MainLine.mainObjects.Speed", "--trace", "Line/MainLine.start", "--trace", "Line/MainLine.Win"});
    const Json& trace = full["trace"];
    // The song starts with the run (the start tap's frame) and goes a frame's time a frame.
    const auto first = [&](const char* field) {
      size_t f = 0;
      while (f < trace.size() && !trace[f]["values"][field].get<bool>()) ++f;
      return f;
    };
    const size_t started = first("Line/MainLine.start"), won = first("Line/MainLine.Win");
    ASSERT_LT(won, trace.size());
    const double length = static_cast<double>(won - started) / 60;
    for (const double share : {0.0, 0.1, 0.35, 0.6, 0.85}) {
      const double t = std::round(share * length * 100) / 100;
      SCOPED_TRACE(t);
      const Json put = PlayScene(level, {"--from", std::to_string(t), "--frames", "0"})["from"];
      ASSERT_TRUE(put.is_object()) << put;
      EXPECT_NEAR(put["seconds"].get<double>(), t, 1.0 / 60 + 1e-6);  // the song moves a frame at a time
      const size_t at = started + static_cast<size_t>(std::lround(t * 60));
      ASSERT_LT(at + 1, trace.size());
      const Json& there = trace[at]["values"];
      const float speed = there["Line/MainLine.mainObjects.Speed"];
      // One frame's travel of the full run there, its fall or flight too.
      const float frameTravel = std::max(Distance(trace[at - 1]["values"]["Line/position"], there["Line/position"]),
                                         Distance(there["Line/position"], trace[at + 1]["values"]["Line/position"]));
      EXPECT_LE(Distance(put["position"], there["Line/position"]), frameTravel + 1e-3f)
          << put["position"] << " against " << there["Line/position"];
      EXPECT_EQ(put["heading"], there["Line/MainLine.mainObjects.Forward"]);
      EXPECT_EQ(put["speed"].get<float>(), speed);
    }
  }
}

TEST_F(FromRunTest, FromThereTheGuideMarkersNoLongerTurnTheLine) {
  const Json run = PlayScene("morning-light", {"--from", "20", "--seconds", "10", "--field", "Line/MainLine.Over",
                                               "--field", "Line/MainLine.Win"});
  EXPECT_EQ(run["objects"]["Line"]["fields"]["MainLine.Over"], true);  // the next corner's wall
  EXPECT_EQ(run["objects"]["Line"]["fields"]["MainLine.Win"], false);
  EXPECT_EQ(run["frames"], 600);  // the limit counts from the moment
}

TEST_F(FromRunTest, AMomentTheLevelDoesNotReachIsAnError) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{"morning-light", "--from", "500"}, 1, "playing itself, the level was won at"},
      {{"morning-light", "--from", "-2"}, 2, "--from"},
      {{"menu", "--from", "5"}, 1, "the scene has no line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[2]);
    const vx::test::Result r = RunScene(c.args[0], {c.args.begin() + 1, c.args.end()});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
