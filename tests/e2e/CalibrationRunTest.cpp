// Calibration from the menu's settings screen, on the real vornex binary and
// the real menu scene: clicks through the interface's hit test open it, taps
// along the click track give the offset shown (in both languages), and the
// screen's buttons keep or discard it.
#include "MenuButtons.h"
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::test::Tap;

// Where the menu scene draws its buttons (1280×720, origin bottom left).
using vx::test::kSettingTab;
constexpr int kCalibrate[] = {825, 645};
constexpr int kKeep[] = {510, 230};
constexpr int kDiscard[] = {770, 230};
constexpr int kAnywhere[] = {300, 500};
// The calibrate button's click counts on its release, a step after the press;
// the click track starts in that step. At 100 BPM a beat is 36 steps, and the
// first counted one is 204 steps into the track.
constexpr int kOpenAt = 50;
constexpr int kFirstBeat = kOpenAt + 1 + 204;

class CalibrationRunTest : public vx::test::VornexTest {
 protected:
  // The menu, the settings tab, the calibrate button, then `events`; the report after `frames`.
  Json Calibrate(const std::string& language, const std::vector<Json>& events, int frames) {
    Json all = Json::array({Tap(10, kSettingTab), Tap(kOpenAt, kCalibrate)});
    for (const Json& e : events) all.push_back(e);
    std::ofstream(dir / "input.json") << Json{{"events", all}}.dump();
    std::vector<std::string> args = {"--input",    (dir / "input.json").string(),
                                     "--frames",   std::to_string(frames),
                                     "--language", language,
                                     "--object",   "Calibration Screen",
                                     "--field",    "Calibrate Button/CalibrationScreen.Measured",
                                     "--field",    "Calibrate Button/CalibrationScreen.OffsetMs"};
    for (const char* text : {"Calibrate Text", "Calibration Title", "Calibration Message", "Keep Text", "Discard Text"})
      args.insert(args.end(), {"--field", std::string(text) + "/Text.text"});
    return PlayScene("menu", args);
  }
  // Taps `late` steps after each of the 16 beats.
  static std::vector<Json> Taps(int late) {
    std::vector<Json> taps;
    for (int b = 0; b < 16; ++b) taps.push_back(Tap(kFirstBeat + b * 36 + late, kAnywhere));
    return taps;
  }
  static std::string Shown(const Json& r, const std::string& object) {
    return r["objects"][object]["shown"]["Text.text"].get<std::string>();
  }
  static bool Active(const Json& r, const std::string& object) { return r["objects"][object]["active"].get<bool>(); }
};

TEST_F(CalibrationRunTest, TapsAlongTheClicksShowTheOffsetInEitherLanguage) {
  struct Case {
    const char* language;
    const char* calibrate;
    const char* keep;
    const char* discard;
    const char* measured;
  };
  for (const Case& c : {Case{"en", "Calibrate", "Keep", "Discard", "Audio offset: 50.0 ms"},
                        Case{"zh", "校准", "保留", "舍弃", "音频偏移：50.0 毫秒"}}) {
    SCOPED_TRACE(c.language);
    const Json r = Calibrate(c.language, Taps(3), kFirstBeat + 16 * 36);
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    EXPECT_EQ(Shown(r, "Calibrate Text"), c.calibrate);
    EXPECT_EQ(Shown(r, "Calibration Title"), c.calibrate);
    EXPECT_EQ(Shown(r, "Keep Text"), c.keep);
    EXPECT_EQ(Shown(r, "Discard Text"), c.discard);
    EXPECT_EQ(Shown(r, "Calibration Message"), c.measured);
    EXPECT_EQ(r["objects"]["Calibrate Button"]["fields"]["CalibrationScreen.Measured"], true);
    EXPECT_NEAR(r["objects"]["Calibrate Button"]["fields"]["CalibrationScreen.OffsetMs"].get<double>(), 50.0, 1e-3);
  }
}

TEST_F(CalibrationRunTest, TooFewTapsAreRefusedAndTheButtonsCloseTheScreen) {
  std::vector<Json> few = Taps(0);
  few.resize(4);
  const Json refused = Calibrate("en", few, 60 * 16);
  EXPECT_EQ(Shown(refused, "Calibration Message"), "Too few taps to measure: 4 of at least 8. Try again.");
  EXPECT_EQ(refused["objects"]["Calibrate Button"]["fields"]["CalibrationScreen.Measured"], false);
  EXPECT_TRUE(Active(refused, "Calibration Screen"));

  for (const auto* button : {&kKeep, &kDiscard}) {
    SCOPED_TRACE(button == &kKeep ? "keep" : "discard");
    std::vector<Json> events = Taps(3);
    const int after = kFirstBeat + 16 * 36;
    events.push_back(Tap(after, *button));
    const Json left = Calibrate("en", events, after + 10);
    EXPECT_FALSE(Active(left, "Calibration Screen"));
    EXPECT_EQ(left["objects"]["Calibrate Button"]["fields"]["CalibrationScreen.Measured"], false);
  }
}

}  // namespace
