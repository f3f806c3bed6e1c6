// Levels that prove they can be won: the test course recorded with
// --record-guides gives the same file plus a marker per turn, and the course
// as shipped (with its markers) wins by itself in autoplay, with only the
// taps that launch the platform and start the run.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::test::ReadJson;

class GuideRunTest : public vx::test::VornexTest {
 protected:
  vx::test::Result Run(const std::string& scene, std::vector<std::string> args, Json* report,
                       const fs::path& contentDir = {}) {
    const vx::test::Result r = RunScene(scene, std::move(args), contentDir);
    if (r.status == 0) *report = vx::test::ReadJson(ReportFile());
    return r;
  }
  static std::vector<int> Frames(const Json& report, const std::string& label) {
    std::vector<int> out;
    for (const auto& e : report["events"])
      if (e["event"] == label) out.push_back(e["frame"].get<int>());
    return out;
  }
};

// Markers are the objects the recording added: those named as the maker's template.
Json WithoutMarkers(Json scene) {
  Json kept = Json::array();
  for (const auto& o : scene["objects"])
    if (o.value("name", "") != "Guide Tap" && o.value("name", "") != "Guide Plate") kept.push_back(o);
  scene["objects"] = kept;
  return scene;
}

TEST_F(GuideRunTest, RecordingWritesTheSceneWithAMarkerAtEachTurn) {
  // The course without its shipped markers, as a level maker starts.
  const Json shipped = ReadJson(root / "content/scenes/course.json");
  const Json bare = WithoutMarkers(shipped);
  fs::create_directories(dir / "content");
  fs::copy(root / "content", dir / "content", fs::copy_options::recursive);
  std::ofstream(dir / "content/scenes/course.json") << bare.dump(1);
  const fs::path out = dir / "content/scenes/recorded.json";

  Json report;
  std::vector<std::string> args = {"--input", Script("course-win.json"), "--frames",
                                   "400",     "--record-guides",         out.string()};
  const vx::test::Result r = Run((dir / "content/scenes/course.json").string(), args, &report, dir / "content");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(report["guides"]["markers"], 3);  // the taps at 160, 210 and 340; not the launch, not the start
  EXPECT_EQ(Frames(report, "Line/MainLine.gameEvents.OnChangeDirection"), (std::vector<int>{160, 210, 340}));

  const Json recorded = ReadJson(out);
  EXPECT_EQ(WithoutMarkers(recorded), bare);  // nothing else differs
  std::vector<Json> markers;
  for (const auto& o : recorded["objects"])
    if (o.value("name", "") == "Guide Tap") markers.push_back(o);
  ASSERT_EQ(markers.size(), 3u);
  // Half a unit ahead of the line (the maker sits at its front), 0.45 below its centre, local +z down.
  const double expected[3][3] = {{10.3, 0.55, 0.0}, {9.8, 0.55, 10.5}, {36.3, -2.45, 10.0}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(markers[i]["position"][k].get<double>(), expected[i][k], 2e-3);
    EXPECT_EQ(markers[i]["rotation"], (Json{90, 0, 0}));
    EXPECT_EQ(markers[i]["components"][1]["type"], "GuideTap");
  }
  // Children come along, under fresh ids.
  size_t plates = 0;
  for (const auto& o : recorded["objects"])
    if (o.value("name", "") == "Guide Plate") {
      ++plates;
      EXPECT_TRUE(o["parent"].get<std::string>().starts_with("guide-"));
    }
  EXPECT_EQ(plates, 3u);

  // The written file loads and, in autoplay, wins by itself.
  const vx::test::Result again = Run(out.string(),
                                     {"--input", Script("course-autoplay.json"), "--seconds", "9", "--set",
                                      "GuideTap.AutoPlay=true", "--field", "Line/MainLine.Win"},
                                     &report, dir / "content");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(report["objects"]["Line"]["fields"]["MainLine.Win"], true);
}

// Recorded again over its shipped markers, the course gets new markers under
// ids of their own: the file still loads.
TEST_F(GuideRunTest, RecordingAgainGivesTheNewMarkersIdsOfTheirOwn) {
  const fs::path out = dir / "recorded.json";
  Json report;
  const vx::test::Result r = Run(
      "course", {"--input", Script("course-win.json"), "--frames", "400", "--record-guides", out.string()}, &report);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(report["guides"]["markers"], 3);
  const Json recorded = ReadJson(out);
  std::set<std::string> ids;
  size_t markers = 0;
  for (const char* section : {"objects", "templates"})
    for (const auto& o : recorded[section]) {
      EXPECT_TRUE(ids.insert(o["id"].dump()).second) << "id " << o["id"] << " twice";
      markers += section == std::string("objects") && o.value("name", "") == "Guide Tap";
    }
  EXPECT_EQ(markers, 6u);  // three shipped, three recorded
  const vx::test::Result load = Run(out.string(), {"--frames", "1"}, &report);
  EXPECT_EQ(load.status, 0) << load.err;
}

TEST_F(GuideRunTest, RecordingRefusesASceneWithoutAMaker) {
  Json report;
  const vx::test::Result r =
      Run("triggers", {"--frames", "2", "--record-guides", (dir / "out.json").string()}, &report);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("GuideTapMaker"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "out.json"));
}

TEST_F(GuideRunTest, ShippedCourseWinsInAutoplayTurningOnceAtEachMarker) {
  for (const char* fps : {"60", "30"}) {
    SCOPED_TRACE(fps);
    Json report;
    const vx::test::Result r =
        Run("course",
            {"--input", Script("course-autoplay.json"), "--seconds", "9", "--fps", fps, "--set",
             "GuideTap.AutoPlay=true", "--field", "Line/MainLine.Win", "--field",
             "Line/MainLine.mainObjects.Percentage", "--object", "Guide Tap", "--object", "Tap Burst#3"},
            &report);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    EXPECT_EQ(report["objects"]["Line"]["fields"]["MainLine.Win"], true);
    EXPECT_EQ(report["objects"]["Line"]["fields"]["MainLine.mainObjects.Percentage"], 100);
    EXPECT_EQ(Frames(report, "Line/MainLine.gameEvents.OnChangeDirection").size(), 3u);
    EXPECT_EQ(Frames(report, "Line/MainLine.gameEvents.OnGameWin").size(), 1u);
    EXPECT_TRUE(report["objects"]["Guide Tap"].is_null());  // every marker consumed
    EXPECT_TRUE(report["objects"]["Tap Burst#3"].is_object());
  }
}

TEST_F(GuideRunTest, ShippedMarkersAreHintsThatBurstOnTheTapsOverThem) {
  Json report;
  const vx::test::Result r = Run("course",
                                 {"--input", Script("course-lose.json"), "--frames", "400", "--object", "Guide Tap",
                                  "--object", "Tap Burst#2", "--object", "Tap Burst#3"},
                                 &report);
  ASSERT_EQ(r.status, 0) << r.err;
  // The taps at 160 and 210 are over the first two markers; the third turn is not taken.
  EXPECT_TRUE(report["objects"]["Tap Burst#2"].is_object());
  EXPECT_TRUE(report["objects"]["Tap Burst#3"].is_null());
  ASSERT_TRUE(report["objects"]["Guide Tap"].is_object());
  EXPECT_NEAR(report["objects"]["Guide Tap"]["position"][0].get<double>(), 36.3, 2e-3);
  EXPECT_EQ(Frames(report, "Line/MainLine.gameEvents.OnChangeDirection"), (std::vector<int>{160, 210}));
}

}  // namespace
