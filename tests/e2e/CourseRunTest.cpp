// The first test course played end to end by the real runner: the line waits,
// starts on a tap, turns, falls through the gap, lands, and dies on the wall or
// is declared the winner; the report shows events, flags and stored records.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class CourseRunTest : public vx::test::VornexTest {
 protected:
  Json Play(std::vector<std::string> args) { return PlayScene("course", std::move(args)); }

  static std::vector<std::string> Events(const Json& report) {
    std::vector<std::string> out;
    for (const auto& e : report["events"]) {
      const std::string label = e["event"];
      out.push_back(label.substr(label.rfind('.') + 1) + "@" + std::to_string(e["frame"].get<int>()));
    }
    return out;
  }
};

TEST_F(CourseRunTest, LostRunTurnsFallsLandsDiesAndRecordsBests) {
  const Json r = Play({"--input",  Script("course-lose.json"),
                       "--frames", "520",
                       "--set",    "CrownTrigger.TargetCrown=null",
                       "--field",  "Line/MainLine.Over",
                       "--field",  "Line/MainLine.Is_Stop",
                       "--field",  "Line/MainLine.start",
                       "--field",  "Line/MainLine.mainObjects.Percentage",
                       "--field",  "Line/Rigidbody.IsKinematic",
                       "--object", "Die Cubes",
                       "--object", "Result Screen",
                       "--object", "Percentage"});
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  // The first tap launches the start platform, which lets the line go 1.5 s
  // later; then start on the next tap, a turn on each later one, leave the upper floor,
  // land on the lower one, die on the wall (kinematic from then on: contacts end).
  // Ten diamonds on the way (OnPickGem); the crowns' zones are switched off
  // here, so the loss shows the result screen.
  const std::vector<std::string> expected = {
      "OnGameStart@110",   "OnPickGem@122", "OnPickGem@132",  "OnPickGem@150",         "OnChangeDirection@160",
      "OnLeaveGround@166", "OnPickGem@172", "OnPickGem@182",  "OnChangeDirection@210", "OnLeaveGround@217",
      "OnPickGem@223",     "OnPickGem@238", "OnPickGem@253",  "OnLeaveGround@269",     "OnPickGem@309",
      "OnTouchGround@316", "OnPickGem@327", "OnGameOver@386", "OnLeaveGround@387",     "OnLeaveGround@387"};
  EXPECT_EQ(Events(r), expected);

  const Json& line = r["objects"]["Line"];
  EXPECT_EQ(line["fields"]["MainLine.Over"], true);
  EXPECT_EQ(line["fields"]["MainLine.Is_Stop"], true);
  EXPECT_EQ(line["fields"]["MainLine.start"], true);
  EXPECT_EQ(line["fields"]["Rigidbody.IsKinematic"], true);
  EXPECT_NEAR(line["position"][0].get<double>(), 45.0, 0.05);  // against the wall's face
  EXPECT_NEAR(line["position"][1].get<double>(), -2.0, 0.01);  // on the lower floor, not sinking

  // A 180 s song ticks every 1.8 s from the start hook: ticks at 3.6 and 5.4 s
  // fall in the run (frames 110 to 386), and the text shows one tick late.
  EXPECT_EQ(line["fields"]["MainLine.mainObjects.Percentage"], 2);
  EXPECT_EQ(r["objects"]["Percentage"]["components"][1]["fields"]["text"], "2%");
  EXPECT_EQ(r["store"], (Json{{"1Percentage", 2}, {"1DiamondCount", 10}}));

  EXPECT_TRUE(r["objects"]["Die Cubes"].is_object());
  const Json& screen = r["objects"]["Result Screen"];
  EXPECT_EQ(screen["active"], true);
  EXPECT_EQ(screen["components"][0]["fields"]["alpha"], 1.0);  // faded in over 2 s
}

// The last tap turns onto the finish run: the doors part, the win zone shows
// 100 % and fires the win event at once, and a second later the line wins.
TEST_F(CourseRunTest, WonRunReachesTheFinishGateStoresBestsAndThePerfectRecord) {
  const Json r = Play({"--input",  Script("course-win.json"),
                       "--frames", "520",
                       "--set",    "MainLine.CrownCount=3",
                       "--set",    "MainLine.DiamondCount=10",
                       "--field",  "Line/MainLine.Win",
                       "--field",  "Line/MainLine.Is_Stop",
                       "--field",  "Line/MainLine.Over",
                       "--field",  "Line/MainLine.mainObjects.EnableTurn",
                       "--field",  "Camera Rig/CameraFollower.Following",
                       "--trace",  "Line/MainLine.mainObjects.Percentage",
                       "--trace",  "Line/MainLine.Win",
                       "--object", "Ending_Left",
                       "--object", "Ending_Right",
                       "--object", "Crowns 3",
                       "--object", "Crowns 1",
                       "--object", "Result Screen"});
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  const Json& line = r["objects"]["Line"];
  EXPECT_EQ(line["fields"]["MainLine.Win"], true);
  EXPECT_EQ(line["fields"]["MainLine.Is_Stop"], true);
  EXPECT_EQ(line["fields"]["MainLine.Over"], false);
  EXPECT_EQ(line["fields"]["MainLine.mainObjects.EnableTurn"], false);
  EXPECT_EQ(r["objects"]["Camera Rig"]["fields"]["CameraFollower.Following"], false);
  EXPECT_NEAR(line["position"][0].get<double>(), 35.8, 1e-3);  // on the finish run, past the gate
  EXPECT_GT(line["position"][2].get<double>(), 28.0);

  std::vector<int> wins;
  for (const auto& e : r["events"]) {
    EXPECT_NE(e["event"], "Line/MainLine.gameEvents.OnGameOver");
    if (e["event"] == "Line/MainLine.gameEvents.OnGameWin") wins.push_back(e["frame"].get<int>());
  }
  ASSERT_EQ(wins.size(), 1u);
  const int entered = wins[0];
  EXPECT_EQ(r["trace"][entered]["values"]["Line/MainLine.mainObjects.Percentage"], 100);  // at once
  EXPECT_LT(r["trace"][entered - 1]["values"]["Line/MainLine.mainObjects.Percentage"].get<int>(), 100);
  EXPECT_EQ(r["trace"][entered + 59]["values"]["Line/MainLine.Win"], false);
  EXPECT_EQ(r["trace"][entered + 60]["values"]["Line/MainLine.Win"], true);  // the gate's second

  // Doors parted to local z -/+0.1 (a unit each way on the gate's scale), the three-crown celebration at the zone.
  EXPECT_NEAR(r["objects"]["Ending_Left"]["position"][0].get<double>(), 35.8 - 1.0, 1e-4);
  EXPECT_NEAR(r["objects"]["Ending_Right"]["position"][0].get<double>(), 35.8 + 1.0, 1e-4);
  ASSERT_TRUE(r["objects"]["Crowns 3"].is_object());
  EXPECT_NEAR(r["objects"]["Crowns 3"]["position"][2].get<double>(), 28.0, 1e-4);
  EXPECT_TRUE(r["objects"]["Crowns 1"].is_null());
  EXPECT_EQ(r["store"],
            (Json{{"1CrownCount", 3}, {"1DiamondCount", 10}, {"1Percentage", 100}, {"1_Perfect_HasCrown", 1}}));
  EXPECT_EQ(r["objects"]["Result Screen"]["active"], true);
}

TEST_F(CourseRunTest, ReplayKeyReloadsTheLevelInEveryState) {
  struct Case {
    const char* state;
    std::vector<std::string> input;  // what happens before the key
    int keyFrame;
    bool reloads = true;
  };
  // While waiting (let go by the platform, not started yet), a turn (which
  // does not check the run state) marks the old line: a reloaded line faces
  // its first heading again. On the platform itself the line component is
  // switched off, so the replay key is not read there.
  const Case cases[] = {
      {"waiting", {"--tap", "10", "--call", "Line/MainLine.ChangeDirection@103"}, 105},
      {"running", {"--input", Script("course-lose.json")}, 200},
      {"lost", {"--input", Script("course-lose.json")}, 420},
      {"running, with the replay key switched off",
       {"--input", Script("course-lose.json"), "--set", "MainLine.mainObjects.EnableReplay=false"},
       200,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The course's pause menu takes Escape while the run is on (PauseRunTest):
    // here it pauses on another key, so the line's own replay key is what is read.
    std::vector<std::string> args = c.input;
    for (const std::string& a :
         {std::string("--set"), std::string("PauseMenu.PauseKey=112"), std::string("--key"),
          "escape@" + std::to_string(c.keyFrame), std::string("--frames"), std::to_string(c.keyFrame + 4),
          std::string("--field"), std::string("Line/MainLine.start"), std::string("--field"),
          std::string("Line/MainLine.Over")})
      args.push_back(a);
    const Json r = Play(args);
    const Json& line = r["objects"]["Line"];
    EXPECT_EQ(line["fields"]["MainLine.start"], !c.reloads);
    EXPECT_EQ(line["fields"]["MainLine.Over"], c.reloads);
    if (!c.reloads) continue;
    EXPECT_NEAR(line["position"][0].get<double>(), 0.0, 1e-4);
    EXPECT_NEAR(line["position"][2].get<double>(), 0.0, 1e-4);
    EXPECT_NEAR(line["rotation"][1].get<double>(), 90.0, 1e-3);
  }
}

}  // namespace
