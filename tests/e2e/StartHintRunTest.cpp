// The start hint on the real vornex binary: shown, in the player's language,
// through both taps of a level's start (the platform's launch, then the run's
// start), gone from the start tap on and after the run ends.
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

class StartHintRunTest : public vx::test::VornexTest {};

TEST_F(StartHintRunTest, TheHintShowsUntilTheStartTapInEitherLanguage) {
  // course-lose.json: the first tap (frame 10) launches the platform, the
  // second (110) starts the run, which is lost before frame 400.
  const struct {
    int frames;
    const char* language;
    bool drawn;
    const char* shown;
  } cases[] = {
      {5, "zh", true, "点击开始"},        {5, "en", true, "Tap to start"},
      {60, "en", true, "Tap to start"},  // launched, not started: the next tap starts
      {111, "en", false, "Tap to start"}, {400, "zh", false, "点击开始"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames in " + c.language);
    const Json r = PlayScene("course", {"--input", Script("course-lose.json"), "--frames", std::to_string(c.frames),
                                        "--language", c.language, "--object", "Start Hint", "--field",
                                        "Start Hint/Text.text", "--field", "Line/MainLine.start"});
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    const Json& hint = r["objects"]["Start Hint"];
    bool drawn = false;
    for (const Json& component : hint["components"])
      if (component["type"] == "Text") drawn = component["enabled"].get<bool>();
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(drawn, !r["objects"]["Line"]["fields"]["MainLine.start"].get<bool>() && c.frames < 400);
    EXPECT_EQ(hint["shown"]["Text.text"], c.shown);
  }
}

}  // namespace
