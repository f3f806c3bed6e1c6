// The scenery course, played by the real runner: the line passes one of every
// scenery component, and the traced camera, light, widget and poses change at
// the frames the course puts them. Fog and material colours are no component
// fields, so they are read through the authoring captures, which copy them
// into a changer: a capture that changes nothing says the engine state equals
// that changer's targets.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class SceneryRunTest : public vx::test::VornexTest {
 protected:
  // What a dry-run capture after `frames` frames (tap at frame 5) would change. It runs on a copy of
  // the content folder, so a capture that writes after all cannot touch the shipped scene.
  std::string CaptureAt(const std::string& capture, int frames, std::vector<std::string> extra = {}) {
    const fs::path copy = dir / "content";
    if (!fs::exists(copy)) fs::copy(content, copy, fs::copy_options::recursive);
    std::vector<std::string> args = {
        "scenery", capture, "--content", copy.string(), "--tap", "5", "--frames", std::to_string(frames), "--dry-run"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = vx::test::RunVornexCommand("capture", args, dir, dir / "capture.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    return vx::test::ReadText(dir / "capture.txt");
  }
};

void ExpectNear(const Json& value, std::vector<double> expected, double tolerance = 1e-4) {
  ASSERT_TRUE(value.is_array()) << value;
  ASSERT_EQ(value.size(), expected.size()) << value;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(value[i].get<double>(), expected[i], tolerance) << value;
}

TEST_F(SceneryRunTest, EveryComponentActsWhereTheCoursePutsIt) {
  const std::vector<std::string> probes = {"Main Camera/Camera.clearFlags",
                                           "Main Camera/Camera.orthographic",
                                           "Main Camera/Camera.fieldOfView",
                                           "Main Camera/Camera.orthographicSize",
                                           "Main Camera/Camera.backgroundColor",
                                           "Lamp/Light.type",
                                           "Lamp/Light.color",
                                           "Banner/Image.color",
                                           "Beacon/position",
                                           "Gate Block/rotation",
                                           "Gate Block/scale",
                                           "Shuttle/position",
                                           "Turner/rotation",
                                           "Pulser/scale",
                                           "Riser 0L/position",
                                           "Blades/rotation"};
  std::vector<std::string> args = {"scenery", "--content", content.string(),
                                   "--tap",   "5",         "--frames",
                                   "1120",    "--report",  (dir / "report.json").string()};
  for (const auto& p : probes) args.insert(args.end(), {"--trace", p});
  const auto r = vx::test::RunVornex(args, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json report = Json::parse(vx::test::ReadText(dir / "report.json"));
  EXPECT_EQ(report["errors"], Json::array());
  const Json& trace = report["trace"];
  const auto at = [&](int frame, const std::string& probe) { return trace[frame]["values"][probe]; };

  // Camera looks (the engine numbers clear modes 1 sky box, 2 solid colour).
  EXPECT_EQ(at(91, "Main Camera/Camera.clearFlags"), 2);
  EXPECT_EQ(at(92, "Main Camera/Camera.clearFlags"), 1);  // Look A: switched at once
  const double easing = at(120, "Main Camera/Camera.fieldOfView").get<double>();
  EXPECT_TRUE(easing > 55.5 && easing < 69.5) << easing;
  EXPECT_EQ(at(200, "Main Camera/Camera.fieldOfView"), 70.0);
  ExpectNear(at(200, "Main Camera/Camera.backgroundColor"), {0.95, 0.6, 0.4, 1});
  EXPECT_EQ(at(375, "Main Camera/Camera.orthographic"), false);
  EXPECT_EQ(at(376, "Main Camera/Camera.orthographic"), true);  // Look B
  EXPECT_EQ(at(376, "Main Camera/Camera.clearFlags"), 2);
  EXPECT_EQ(at(470, "Main Camera/Camera.orthographicSize"), 9.0);
  ExpectNear(at(470, "Main Camera/Camera.backgroundColor"), {0.18, 0.12, 0.3, 1});
  EXPECT_EQ(at(977, "Main Camera/Camera.orthographic"), false);  // Look C
  EXPECT_EQ(at(1100, "Main Camera/Camera.fieldOfView"), 55.0);

  // The lamp: a point light (engine 2) turned spot (engine 0), eased to pink.
  EXPECT_EQ(at(275, "Lamp/Light.type"), 2);
  EXPECT_EQ(at(276, "Lamp/Light.type"), 0);
  ExpectNear(at(400, "Lamp/Light.color"), {1, 0.3, 0.8, 1});

  // The banner fades out through its alpha.
  ExpectNear(at(801, "Banner/Image.color"), {1, 0.6, 0.2, 0.9});
  ExpectNear(at(900, "Banner/Image.color"), {1, 0.6, 0.2, 0});

  // By song time (3 s after the tap that starts the song) and by the launcher.
  EXPECT_EQ(at(184, "Beacon/position"), at(0, "Beacon/position"));
  ExpectNear(at(400, "Beacon/position"), {50, 5, -5});
  ExpectNear(at(476, "Gate Block/rotation"), {0, 350, 0}, 1e-3);
  for (int frame = 476; frame < 600; ++frame) {
    const double y = at(frame, "Gate Block/rotation")[1].get<double>();
    EXPECT_TRUE(y >= 349.99 || y <= 10.01) << "frame " << frame << ": " << y;  // 20 degrees through 0, not 340
  }
  ExpectNear(at(600, "Gate Block/rotation"), {0, 10, 0}, 1e-3);
  ExpectNear(at(600, "Gate Block/scale"), {2, 2, 2});
  int launches = 0;
  for (const Json& e : report["events"]) {
    if (e["event"] == "Launcher/AnimationLauncher.onTriggerEnter") {
      ++launches;
      EXPECT_EQ(e["frame"], 477);
    }
  }
  EXPECT_EQ(launches, 1);

  // Keyframe chains: three steps each, side by side.
  EXPECT_EQ(at(601, "Shuttle/position"), at(0, "Shuttle/position"));
  ExpectNear(at(640, "Shuttle/position"), {130, 3, -4});
  ExpectNear(at(730, "Shuttle/position"), {136, 1, -4});
  ExpectNear(at(730, "Turner/rotation"), {0, 180, 90}, 1e-3);
  ExpectNear(at(730, "Pulser/scale"), {2, 0.5, 2});

  // Rising scenery, sunk 6 below its place until the line comes within 14.
  ExpectNear(at(600, "Riser 0L/position"), {150, -4.5, 3.2});
  ExpectNear(at(1000, "Riser 0L/position"), {150, 1.5, 3.2});

  // The windmill's animator is held until the line passes the release at x = 145.
  for (int frame = 0; frame < 700; ++frame) EXPECT_EQ(at(frame, "Blades/rotation"), at(0, "Blades/rotation"));
  EXPECT_NE(at(800, "Blades/rotation"), at(0, "Blades/rotation"));
}

TEST_F(SceneryRunTest, FogSwitchesOnChangesFormulaAndGoesOff) {
  // Off at first (the scene's Environment), so Fog A's capture would turn it on.
  EXPECT_NE(CaptureAt("Fog A/FogChanger.GetFogData", 60).find("Fog A/FogChanger.EnableFog: true -> false"),
            std::string::npos);
  // Once Fog A's tweens end, the fog is exactly Fog A's look.
  EXPECT_EQ(CaptureAt("Fog A/FogChanger.GetFogData", 250), "no field changed\n");
  // Then Look B's: exponential, in the background colour it was captured from.
  EXPECT_EQ(CaptureAt("Look B/FogChanger.GetFogData", 520), "no field changed\n");
  // Off again, and back to the linear formula that Fog C's Mode leaves at its default.
  EXPECT_EQ(CaptureAt("Fog C/FogChanger.GetFogData", 1100), "no field changed\n");
}

TEST_F(SceneryRunTest, TheSharedMaterialChangesAndEveryLoadRestoresIt) {
  EXPECT_EQ(CaptureAt("Paint/MaterialColorChanger.GetOriginalColor", 150), "no field changed\n");
  EXPECT_NE(CaptureAt("Paint/MaterialColorChanger.GetOriginalColor", 400)
                .find("Paint/MaterialColorChanger.OriginalColor: [0.85, 0.85, 0.9, 1] -> [0.2, 0.8, 0.7, 1]"),
            std::string::npos);
  // Lost at the end wall, reloaded with the replay key: the new load starts at
  // OriginalColor although the material outlives the load.
  EXPECT_EQ(CaptureAt("Paint/MaterialColorChanger.GetOriginalColor", 1145, {"--key", "escape@1138"}),
            "no field changed\n");
}

}  // namespace
