// The languages as a player meets them, on the real vornex binary: the menu,
// the settings, the revival prompt and the result screen in English and in
// Chinese (the texts as written), the language button on the settings
// screen, and reports that keep the written texts beside the shown ones.
#include "MenuButtons.h"
#include "VornexTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::test::Tap;

// Where the menu scene draws its buttons (1280×720, origin bottom left).
using vx::test::kSettingTab;
// The button is on the settings screen, so a test taps kSettingTab first and leaves some frames
// before tapping here.
constexpr int kLanguage[] = {640, 180};

class LanguageRunTest : public vx::test::VornexTest {
 protected:
  // Runs SCENE with these events and a --field OBJECT/Text.text for each text; the report.
  Json Play(const std::string& scene, const Json& events, int frames, const std::vector<std::string>& texts,
            std::vector<std::string> args) {
    // Each call overwrites the same input.json, which is fine because a run's report is back
    // before the next call writes it.
    const fs::path script = dir / "input.json";
    std::ofstream(script) << Json{{"events", events}}.dump();
    // These go in front of the caller's arguments, and the --field pairs go after them, one pair
    // for each text.
    args.insert(args.begin(), {"--input", script.string(), "--frames", std::to_string(frames)});
    for (const auto& t : texts) args.insert(args.end(), {"--field", t + "/Text.text"});
    return PlayScene(scene, std::move(args));
  }
  // The text the player sees, after translation. The run must have asked for this object's
  // Text.text with --field: the report is const here, and a const lookup does not add a missing
  // key.
  static std::string Shown(const Json& r, const std::string& object) {
    return r["objects"][object]["shown"]["Text.text"].get<std::string>();
  }
  // The text the component itself holds, untouched by the language; the same --field request is
  // needed.
  static std::string Written(const Json& r, const std::string& object) {
    return r["objects"][object]["fields"]["Text.text"].get<std::string>();
  }
};

TEST_F(LanguageRunTest, EveryScreenShowsInTheChosenLanguageAndReportsKeepTheWrittenTexts) {
  struct Screen {
    const char* name;
    const char* scene;
    // Null means the screen brings its own --input script and --frames in args, and the frames
    // below go unused. An empty array is not null: the menu still goes through Play, with a script
    // of no events.
    Json events;
    int frames;
    std::vector<std::string> args;
    // The Chinese half doubles as the written text, so it is expected in the reports of both
    // languages.
    std::map<std::string, std::pair<std::string, std::string>> texts;  // object: Chinese, English
  };
  const Screen screens[] = {
      {"menu",
       "menu",
       Json::array(),
       5,
       {},
       {{"Play Text", {"开始", "Play"}},
        {"Trip Label", {"关卡", "Levels"}},
        {"Setting Label", {"设置", "Settings"}},
        {"Level Name", {"晨光", "Morning Light"}}}},
      {"settings",
       "menu",
       Json::array({Tap(10, kSettingTab)}),
       40,
       {},
       {{"Settings Title", {"设置", "Settings"}},
        {"Quality Text", {"画质：高", "Quality: High"}},
        {"Link Text", {"访问主页", "Visit the home page"}},
        {"Quit Text", {"退出游戏", "Quit the game"}}}},
      {"revival prompt",
       "course",
       Json(),
       0,
       {"--input", Script("course-revive.json"), "--frames", "400"},
       {{"Revival Title", {"从上一个皇冠继续？", "Continue from the last crown?"}},
        {"Continue Text", {"继续", "Continue"}},
        {"Exit Text", {"放弃", "Give up"}}}},
      {"result screen",
       "course",
       Json(),
       0,
       {"--input", Script("course-lose.json"), "--frames", "400"},
       {{"Result Title", {"测试赛道", "Test Track"}},
        {"Result Diamond Label", {"钻石", "Diamonds"}},
        {"Replay Text", {"再来一次", "Try again"}},
        {"Menu Text", {"菜单", "Menu"}}}},
  };
  for (const Screen& s : screens) {
    for (const bool english : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (english ? " in English" : " in Chinese"));
      // A fresh copy for each run, so that the --language and --field arguments of the Chinese run
      // do not carry over into the English one.
      std::vector<std::string> args = s.args;
      args.insert(args.end(), {"--language", english ? "en" : "zh"});
      std::vector<std::string> objects;
      for (const auto& [object, text] : s.texts) objects.push_back(object);
      Json r;
      if (s.events.is_null()) {
        // Play would add these requests itself; this branch goes straight to PlayScene, so it has
        // to.
        for (const auto& o : objects) args.insert(args.end(), {"--field", o + "/Text.text"});
        r = PlayScene(s.scene, args);
      } else {
        r = Play(s.scene, s.events, s.frames, objects, args);
      }
      EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
      EXPECT_EQ(r["language"], english ? "en" : "zh");
      for (const auto& [object, text] : s.texts) {
        // The written text stays Chinese even in the English run, since only the shown one is
        // translated.
        EXPECT_EQ(Written(r, object), text.first) << object;
        EXPECT_EQ(Shown(r, object), english ? text.second : text.first) << object;
      }
    }
  }
}

TEST_F(LanguageRunTest, TheLanguageButtonCyclesTheLanguagesAtOnce) {
  const std::vector<std::string> texts = {"Language Text", "Quality Text"};
  // One click moves from zh to en. Quality Text is never clicked, so its change shows that the
  // switch reaches the other texts on the screen too.
  const Json once = Play("menu", {Tap(10, kSettingTab), Tap(50, kLanguage)}, 60, texts, {"--language", "zh"});
  EXPECT_EQ(once["language"], "en");
  EXPECT_EQ(Written(once, "Language Text"), "语言：English");
  EXPECT_EQ(Shown(once, "Language Text"), "Language: English");
  EXPECT_EQ(Shown(once, "Quality Text"), "Quality: High");
  // A new run, again from zh: the click at 50 goes to en and the one at 55 wraps back to zh, the
  // list having just two languages.
  const Json twice =
      Play("menu", {Tap(10, kSettingTab), Tap(50, kLanguage), Tap(55, kLanguage)}, 60, texts, {"--language", "zh"});
  EXPECT_EQ(twice["language"], "zh");
  EXPECT_EQ(Shown(twice, "Language Text"), "语言：中文");
  EXPECT_EQ(Shown(twice, "Quality Text"), "画质：高");
}

TEST_F(LanguageRunTest, AnUnknownLanguageIsRefusedByName) {
  const vx::test::Result r = RunScene("menu", {"--frames", "2", "--language", "xx"});
  // The same status as an unknown type given to vornex types; a field value of the wrong kind ends
  // with 1 instead.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--language xx: no such language (there are zh, en)"), std::string::npos) << r.err;
}

}  // namespace
