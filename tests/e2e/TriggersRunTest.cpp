// The trigger course played end to end by the real runner: two diamonds, a
// switch volume, a forced turn, a new heading pair, a 45-degree forced turn
// with its corner trim, one tap, a speed change, heavier gravity, a jump over
// a gap onto a bridge the switch put there, a teleport back to the start for
// a second crossing of both forced turns (which stay spent), and the wall.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double kStep = 1.0 / 60.0;

class TriggersRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path root = vx::test::SourceRoot();
    ASSERT_FALSE(root.empty()) << "VX_SOURCE_DIR is not set";
    const fs::path dir = vx::test::FreshDir("triggers");
    const fs::path report = dir / "report.json";
    std::vector<std::string> args = {"triggers",
                                     "--content",
                                     (root / "content").string(),
                                     "--input",
                                     (root / "content/scripts/triggers-run.json").string(),
                                     "--frames",
                                     "480",
                                     "--report",
                                     report.string(),
                                     "--trace",
                                     "Line/position",
                                     "--trace",
                                     "Line/rotation",
                                     "--trace",
                                     "Line/MainLine.mainObjects.Forward",
                                     "--trace",
                                     "Line Body#3/scale",
                                     "--trace",
                                     "Line Body#4/scale",
                                     "--trace",
                                     "Bridge/active",
                                     "--field",
                                     "Line/MainLine.DiamondCount",
                                     "--field",
                                     "Line/MainLine.mainObjects.Speed",
                                     "--field",
                                     "Forced Turn/ChangeDirection.Done",
                                     "--object",
                                     "Lamp",
                                     "--object",
                                     "Diamond 1",
                                     "--object",
                                     "Diamond 2",
                                     "--object",
                                     "Gem Burst",
                                     "--object",
                                     "Gem Burst#2",
                                     "--object",
                                     "Twice Listed",
                                     "--object",
                                     "Crate"};
    const vx::test::Result r = vx::test::RunVornex(args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    run_ = new Json(Json::parse(vx::test::ReadText(report)));
    fs::remove_all(dir);
  }
  static void TearDownTestSuite() { delete run_; }

  static const Json& Run() { return *run_; }
  // A traced value at a frame.
  static const Json& At(int frame, const char* probe) { return Run()["trace"][frame]["values"][probe]; }
  static double Y(int frame) { return At(frame, "Line/position")[1].get<double>(); }
  static std::map<std::string, std::vector<int>> EventFrames() {
    std::map<std::string, std::vector<int>> out;
    for (const auto& e : Run()["events"]) {
      const std::string label = e["event"];
      out[label.substr(label.rfind('.') + 1)].push_back(e["frame"].get<int>());
    }
    return out;
  }
  // The first frame from `from` on whose traced line position satisfies `test`.
  template <class F>
  static int FirstFrame(int from, F test) {
    for (int f = from; f < static_cast<int>(Run()["trace"].size()); ++f)
      if (test(At(f, "Line/position"))) return f;
    return -1;
  }

  static Json* run_;
};
Json* TriggersRunTest::run_ = nullptr;

TEST_F(TriggersRunTest, RunsTheWholeCourseWithoutErrors) {
  EXPECT_TRUE(Run()["errors"].empty()) << Run()["errors"].dump();
  const auto events = EventFrames();
  EXPECT_EQ(events.at("OnGameStart"), std::vector<int>{10});
  EXPECT_EQ(events.at("OnGameOver").size(), 1u);  // on the end wall, after the second pass
  EXPECT_GT(events.at("OnGameOver")[0], 400);
}

TEST_F(TriggersRunTest, ForcedTurnsTurnWithoutATapAndOnlyOnce) {
  // Taps at 10 (start) and 122: the turns at 62 and 98 are the volumes'.
  EXPECT_EQ(EventFrames().at("OnChangeDirection"), (std::vector<int>{62, 98, 122}));
  EXPECT_EQ(At(61, "Line/MainLine.mainObjects.Forward"), (Json{0, 90, 0}));
  EXPECT_EQ(At(62, "Line/MainLine.mainObjects.Forward"), (Json{0, 0, 0}));
  // The heading pair set at z = 4 makes the 45-degree turn go to 45, and the tap back to 0.
  EXPECT_EQ(At(98, "Line/MainLine.mainObjects.Forward"), (Json{0, 45, 0}));
  EXPECT_NEAR(At(98, "Line/rotation")[1].get<double>(), 45.0, 1e-3);
  EXPECT_EQ(At(122, "Line/MainLine.mainObjects.Forward"), (Json{0, 0, 0}));
  EXPECT_EQ(Run()["objects"]["Forced Turn"]["fields"]["ChangeDirection.Done"], true);

  // After the teleport the line runs through both forced turns again, straight on.
  const int back = FirstFrame(200, [](const Json& p) { return p[2].get<double>() < 0.0; });
  ASSERT_GT(back, 0);
  const int past = FirstFrame(back, [](const Json& p) { return p[2].get<double>() > 12.0; });
  ASSERT_GT(past, back);
  EXPECT_NEAR(At(past, "Line/position")[0].get<double>(), 10.25, 1e-4);
  EXPECT_EQ(At(past, "Line/MainLine.mainObjects.Forward"), (Json{0, 0, 0}));
  // A crate fell through the first forced turn before the line came: it did not spend it.
  EXPECT_LT(Run()["objects"]["Crate"]["position"][1].get<double>(), 1.0);
}

TEST_F(TriggersRunTest, FortyFiveDegreeTurnTrimsTheTwoNewestPiecesOnTheNextFrame) {
  // Pieces 3 and 4 are the two newest at the 45-degree turn (piece 4 starts there).
  const double older = At(98, "Line Body#3/scale")[2].get<double>();
  const double newer = At(98, "Line Body#4/scale")[2].get<double>();
  EXPECT_NEAR(newer, 0.2, 1e-5);
  EXPECT_NEAR(At(99, "Line Body#3/scale")[2].get<double>(), older - 0.585, 1e-5);
  EXPECT_NEAR(At(99, "Line Body#4/scale")[2].get<double>(), newer + 0.2 - 0.585, 1e-5);
  EXPECT_NEAR(At(110, "Line Body#3/scale")[2].get<double>(), older - 0.585, 1e-5);  // once
  EXPECT_TRUE(At(97, "Line Body#4/scale").is_null());
}

TEST_F(TriggersRunTest, SpeedChangeDoublesTheTravelPerSecond) {
  const auto z = [](int frame) { return At(frame, "Line/position")[2].get<double>(); };
  EXPECT_NEAR((z(140) - z(130)) * 6, 12.0, 1e-3);  // before the volume at z = 16
  EXPECT_NEAR((z(190) - z(180)) * 6, 24.0, 1e-3);  // after it
  EXPECT_NEAR(Run()["objects"]["Line"]["fields"]["MainLine.mainObjects.Speed"].get<double>(), 4.8, 1e-6);
}

TEST_F(TriggersRunTest, JumpRaisesTheVerticalVelocityByItsPowerUnderTheChangedGravity) {
  const int lift = FirstFrame(150, [](const Json& p) { return p[1].get<double>() > 1.001; });
  ASSERT_GT(lift, 0);
  // Resting before: the kick came in the step before the first rise.
  EXPECT_NEAR(Y(lift - 1), 1.0, 1e-3);
  EXPECT_NEAR((Y(lift) - Y(lift - 1)) / kStep, 5.0 - 10.0 * kStep, 0.02);
  // In flight, the velocity falls by 10 units/s every second: the gravity volume's -10, not -9.8.
  for (int f = lift + 1; f < lift + 40; ++f)
    EXPECT_NEAR((Y(f + 1) - 2 * Y(f) + Y(f - 1)) / (kStep * kStep), -10.0, 0.02) << f;
  // Over the gap and onto the bridge the switch volume turned on.
  const int landed = EventFrames().at("OnTouchGround")[0];
  EXPECT_GT(At(landed, "Line/position")[2].get<double>(), 52.0);
}

TEST_F(TriggersRunTest, TeleportPutsTheFallingLineAtTheMarkerKeepingRotationAndFallingSpeed) {
  const int jump = FirstFrame(300, [](const Json& p) { return p[2].get<double>() < 0.0; });
  ASSERT_GT(jump, 0);
  // Exactly at the marker (10.25, 2.5, -7), plus that frame's own run step along +z.
  const Json& at = At(jump, "Line/position");
  EXPECT_EQ(at[0].get<double>(), 10.25);
  EXPECT_EQ(at[1].get<double>(), 2.5);
  EXPECT_NEAR(at[2].get<double>(), -7.0 + 0.4, 1e-5);
  EXPECT_EQ(At(jump, "Line/rotation"), At(jump - 1, "Line/rotation"));
  // Falling before (in the teleport volume far below the bridge's end) and at the same speed after.
  const double before = (Y(jump - 1) - Y(jump - 2)) / kStep;
  const double after = (Y(jump + 1) - Y(jump)) / kStep;
  EXPECT_LT(before, -5.0);
  EXPECT_NEAR(after, before - 2 * 10.0 * kStep, 1e-2);
}

TEST_F(TriggersRunTest, SwitchVolumeFlipsEveryListedObjectOnce) {
  const int on = [] {
    for (int f = 0; f < 480; ++f)
      if (At(f, "Bridge/active") == true) return f;
    return -1;
  }();
  EXPECT_EQ(At(0, "Bridge/active"), false);
  EXPECT_GT(on, 30);  // when the line reached the volume at x = 8
  EXPECT_LT(on, 62);
  EXPECT_EQ(Run()["objects"]["Lamp"]["active"], false);
  EXPECT_EQ(Run()["objects"]["Twice Listed"]["active"], true);  // listed twice: flipped back
}

TEST_F(TriggersRunTest, DiamondsAreCountedHiddenAndLeaveTheirEffect) {
  EXPECT_EQ(EventFrames().at("OnPickGem"), (std::vector<int>{26, 37}));
  EXPECT_EQ(Run()["objects"]["Line"]["fields"]["MainLine.DiamondCount"], 2);
  for (const char* name : {"Diamond 1", "Diamond 2"}) {
    SCOPED_TRACE(name);
    const Json& d = Run()["objects"][name];
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["active"], true);  // hidden, not removed
    for (const auto& c : d["components"])
      if (c["type"] == "MeshRenderer" || c["type"] == "SphereCollider") {
        EXPECT_EQ(c["enabled"], false) << c["type"];
      }
    // Still spinning at 45 degrees a second: 480 frames are 8 s, 360 degrees.
    EXPECT_NEAR(std::fmod(d["rotation"][1].get<double>() + 0.5, 360.0), 0.5, 0.01);
  }
  const Json& first = Run()["objects"]["Gem Burst"];
  const Json& second = Run()["objects"]["Gem Burst#2"];
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(second.is_object());
  EXPECT_EQ(first["position"], (Json{4, 1, 0}));
  EXPECT_EQ(second["position"], (Json{6, 1, 0}));
  EXPECT_NEAR(first["rotation"][0].get<double>(), 270.0, 1e-3);  // facing up
}

}  // namespace
