// Crowns, the revival prompt and the result screen on the test course, played
// by the real runner: collect the crowns, die, accept, die again, accept at
// the same crown (through the button itself), die, decline; and a perfect win
// followed by an ordinary one on the same store.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class CrownRunTest : public vx::test::VornexTest {
 protected:
  // Runs the course by this script; runs of one test share the store.
  Json Play(const char* script, std::vector<std::string> args) {
    args.insert(args.begin(), {"--input", Script(script)});
    return PlayScene("course", std::move(args));
  }
  // The traced values after frame `frame`.
  static const Json& At(const Json& report, int frame) {
    for (const auto& t : report["trace"])
      if (t["frame"] == frame) return t["values"];
    static const Json none;
    ADD_FAILURE() << "no trace at frame " << frame;
    return none;
  }
  static std::vector<int> FramesOf(const Json& report, const std::string& event) {
    std::vector<int> out;
    for (const auto& e : report["events"])
      if (e["event"] == event) out.push_back(e["frame"]);
    return out;
  }
  static std::string Texture(const Json& report, const std::string& object) {
    for (const auto& c : report["objects"][object]["components"])
      if (c["type"] == "RawImage") return c["fields"]["texture"];
    return "";
  }
};

TEST_F(CrownRunTest, AcceptTwiceAtTheSameCrownThenDecline) {
  // Deaths at 386, 476 and 625; accepted at 420 (a call) and 501 (a tap on the
  // button, clicked on its release, which counts in three beats and starts
  // the run at 590); declined at 650.
  const Json r = Play("course-revive.json", {"--frames", "670",
                                             "--trace",  "Line/MainLine.CrownCount",
                                             "--trace",  "Line/MainLine.DiamondCount",
                                             "--trace",  "Line/MainLine.start",
                                             "--trace",  "Line/MainLine.Over",
                                             "--trace",  "Line/MainLine.Is_Stop",
                                             "--trace",  "Line/MainLine.mainObjects.Percentage",
                                             "--trace",  "Line/position",
                                             "--trace",  "Line Body/active",
                                             "--trace",  "Crown 3/Crown.RevivalAudioTime",
                                             "--trace",  "Crown 3/Crown.RevivalPercentage",
                                             "--trace",  "Revival Prompt/active",
                                             "--trace",  "Revival Prompt/CanvasGroup.alpha",
                                             "--trace",  "Result Screen/CanvasGroup.alpha",
                                             "--object", "Result Screen",
                                             "--object", "Diamond 1",
                                             "--object", "Diamond 9",
                                             "--object", "Result Normal Crown 1",
                                             "--object", "Result Normal Crown 2",
                                             "--object", "Result Normal Crown 3"});
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  EXPECT_EQ(FramesOf(r, "Line/MainLine.gameEvents.OnGameOver"), (std::vector<int>{386, 476, 625}));

  const Json& dead = At(r, 419);
  EXPECT_EQ(dead["Line/MainLine.CrownCount"], 3);
  EXPECT_EQ(dead["Line/MainLine.DiamondCount"], 10);
  EXPECT_EQ(dead["Revival Prompt/active"], true);
  const double songAtCrown = dead["Crown 3/Crown.RevivalAudioTime"];

  // Accepted: at the newest crown, waiting; one crown charged; the body gone;
  // the diamonds counted from zero.
  for (const int frame : {420, 501}) {
    SCOPED_TRACE(frame);
    const Json& v = At(r, frame);
    EXPECT_EQ(v["Line/MainLine.start"], false);
    EXPECT_EQ(v["Line/MainLine.Over"], false);
    EXPECT_EQ(v["Line/MainLine.Is_Stop"], true);
    EXPECT_NEAR(v["Line/position"][0].get<double>(), 38.0, 1e-3);
    EXPECT_NEAR(v["Line/position"][1].get<double>(), -2.0, 1e-3);
    EXPECT_NEAR(v["Line/position"][2].get<double>(), 10.0, 1e-3);
    EXPECT_EQ(v["Line/MainLine.CrownCount"], 2);  // the second revival at this crown costs nothing
    EXPECT_EQ(v["Line/MainLine.DiamondCount"], 0);
    EXPECT_EQ(v["Line/MainLine.mainObjects.Percentage"], v["Crown 3/Crown.RevivalPercentage"]);
    EXPECT_TRUE(v["Line Body/active"].is_null());
    EXPECT_EQ(v["Revival Prompt/active"], false);
    // Standing in the zone again: the entry records the song's position once
    // more, which is the crown's time: the song was rewound.
    EXPECT_DOUBLE_EQ(v["Crown 3/Crown.RevivalAudioTime"].get<double>(), songAtCrown);
  }
  // The revival's re-entry fires the gem event; the crown is not counted again.
  const std::vector<int> picks = FramesOf(r, "Line/MainLine.gameEvents.OnPickGem");
  EXPECT_NE(std::find(picks.begin(), picks.end(), 420), picks.end());
  EXPECT_NE(std::find(picks.begin(), picks.end(), 501), picks.end());
  EXPECT_EQ(FramesOf(r, "Continue Button/Button.onClick"), (std::vector<int>{501}));
  // Runs again on the next tap after the call, by itself after the button's count.
  EXPECT_EQ(FramesOf(r, "Line/MainLine.gameEvents.OnGameStart"), (std::vector<int>{110, 440, 590}));

  // Declined: no crowns, every tween stopped (the prompt's own fade stays
  // where it was), every crown unlit, and the result screen faded in from 0
  // over 2 s as after every other end (it is authored at 0.95).
  const Json& declined = At(r, 650);
  EXPECT_EQ(declined["Line/MainLine.CrownCount"], 0);
  EXPECT_EQ(declined["Revival Prompt/active"], false);
  EXPECT_LT(declined["Revival Prompt/CanvasGroup.alpha"].get<double>(), 1.0);
  EXPECT_EQ(At(r, 669)["Revival Prompt/CanvasGroup.alpha"], declined["Revival Prompt/CanvasGroup.alpha"]);
  const Json& screen = r["objects"]["Result Screen"];
  EXPECT_EQ(screen["active"], true);
  EXPECT_LT(declined["Result Screen/CanvasGroup.alpha"].get<double>(), 0.05);
  const double shown = At(r, 669)["Result Screen/CanvasGroup.alpha"].get<double>();
  EXPECT_GT(shown, declined["Result Screen/CanvasGroup.alpha"].get<double>());
  const double t = 20.0 / 120.0;                    // of the fade's 2 s, by the last frame
  EXPECT_NEAR(shown, 1 - (1 - t) * (1 - t), 0.02);  // the default ease, OutQuad
  for (const char* slot : {"Result Normal Crown 1", "Result Normal Crown 2", "Result Normal Crown 3"}) {
    EXPECT_EQ(Texture(r, slot), "CrownGrey") << slot;
    EXPECT_EQ(r["objects"][slot]["active"], true) << slot;
  }
  // The diamonds were all shown again, those behind the crown too.
  for (const char* gem : {"Diamond 1", "Diamond 9"})
    for (const auto& c : r["objects"][gem]["components"])
      if (c["type"] != "Diamond") {
        EXPECT_EQ(c["enabled"], true) << gem << " " << c["type"];
      }
}

TEST_F(CrownRunTest, APerfectWinShowsThePerfectStyleAndBadgeAndTheNextRunTheStyleAlone) {
  const std::vector<std::string> screen = {"--frames", "521",
                                           "--object", "Perfect Badge",
                                           "--object", "Result Perfect Crown 1",
                                           "--object", "Result Perfect Crown 2",
                                           "--object", "Result Perfect Crown 3",
                                           "--object", "Result Normal Crown 1",
                                           "--field",  "Line/MainLine.CrownCount",
                                           "--field",  "Line/MainLine.DiamondCount"};
  std::vector<std::string> perfectArgs = screen;
  perfectArgs.insert(perfectArgs.end(), {"--set", "MainLine.mainObjects.Percentage=100"});
  const Json perfect = Play("course-perfect.json", perfectArgs);
  EXPECT_TRUE(perfect["errors"].empty()) << perfect["errors"].dump();
  EXPECT_EQ(perfect["objects"]["Line"]["fields"]["MainLine.CrownCount"], 3);
  EXPECT_EQ(perfect["objects"]["Line"]["fields"]["MainLine.DiamondCount"], 10);
  EXPECT_EQ(perfect["store"]["1_Perfect_HasCrown"], 1);
  EXPECT_EQ(perfect["objects"]["Perfect Badge"]["active"], true);
  EXPECT_EQ(perfect["objects"]["Result Normal Crown 1"]["active"], false);
  for (const char* slot : {"Result Perfect Crown 1", "Result Perfect Crown 2", "Result Perfect Crown 3"}) {
    EXPECT_EQ(perfect["objects"][slot]["active"], true) << slot;
    EXPECT_EQ(Texture(perfect, slot), "PerfectCrown") << slot;
  }

  // The next run of the level wins with two crowns: the perfect style from the
  // record, lit as counted, and no badge.
  const Json next = Play("course-win.json", screen);
  EXPECT_TRUE(next["errors"].empty()) << next["errors"].dump();
  EXPECT_EQ(next["objects"]["Line"]["fields"]["MainLine.CrownCount"], 2);
  EXPECT_EQ(next["objects"]["Perfect Badge"]["active"], false);
  EXPECT_EQ(Texture(next, "Result Perfect Crown 1"), "PerfectCrown");
  EXPECT_EQ(Texture(next, "Result Perfect Crown 2"), "PerfectCrown");
  EXPECT_EQ(Texture(next, "Result Perfect Crown 3"), "PerfectCrownGrey");
  EXPECT_EQ(next["objects"]["Result Normal Crown 1"]["active"], false);
}

}  // namespace
