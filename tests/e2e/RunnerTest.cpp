// The runner driven in-process, with the scene tests' components, for what
// the sample content cannot show yet: calls, events, overrides, traces, quit.
#include "app/run/Runner.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/AssetLibrary.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vx {
namespace {

using Json = nlohmann::json;
using testing::Probe;

// Runs small scenes through app::RunHeadless and checks the JSON report it returns, or the
// RunError it throws. RunnerTest's SetUp writes a scene into a temporary content folder and fills
// the options; a test then changes either one before it runs. Two components defined here serve as
// probes inside the scene: Quitter forwards a Quit call to the Application if the World has one,
// and PointerWatch adds up input state on each Tick so that the totals can be read back as report
// fields. The scenes name components by type, so these types must be registered before a run loads
// them.
class Quitter : public Component {
  VX_COMPONENT(Quitter)
 public:
  void Quit() {
    if (auto* app = GetWorld().Get<Application>()) app->Quit();
  }
};
VX_DEFINE_COMPONENT(Quitter)
void Quitter::Describe(TypeBuilder<Quitter>& t) { t.Operation("Quit", &Quitter::Quit); }

// Counts what the game reads of the pointer, frame by frame.
class PointerWatch : public Component {
  VX_COMPONENT(PointerWatch)
 public:
  // Held grows on each tick with the pointer down, while Presses and Releases count its edges. A
  // tap of 5 frames thus ends as Held 5, Presses 1, Releases 1.
  int32_t Held = 0, Presses = 0, Releases = 0;
  int32_t Key = 0, KeyPresses = 0;  // presses of the key with code Key
  void Tick() override {
    // The pointer is dereferenced without a check, so this component needs a World that holds an
    // Input.
    const Input& input = *GetWorld().Get<Input>();
    Held += input.PointerHeld() ? 1 : 0;
    Presses += input.PointerPressed() ? 1 : 0;
    Releases += input.PointerReleased() ? 1 : 0;
    KeyPresses += input.KeyPressed(Key) ? 1 : 0;
  }
};
VX_DEFINE_COMPONENT(PointerWatch)
void PointerWatch::Describe(TypeBuilder<PointerWatch>& t) {
  // Only fields described here can be named in overrides and report fields, such as
  // "PointerWatch.Key=114" or "Pad/PointerWatch.Held".
  t.Field("Held", &PointerWatch::Held)
      .Field("Presses", &PointerWatch::Presses)
      .Field("Releases", &PointerWatch::Releases)
      .Field("Key", &PointerWatch::Key)
      .Field("KeyPresses", &PointerWatch::KeyPresses);
}

class RunnerTest : public ::testing::Test {
 protected:
  // The default scene is wired for the call test: Button's Probe.OnFire targets object 2, so
  // firing it bumps the Marker on Lamp. Tests that need other objects overwrite scenes/panel.json
  // afterwards, and the options keep pointing at it by the scene name "panel".
  void SetUp() override {
    testing::RegisterTestComponents();
    ComponentType::Register(Quitter::StaticType());
    ComponentType::Register(PointerWatch::StaticType());
    content.Write("build.json", R"({"scenes": ["scenes/panel.json"]})");
    content.Write("scenes/panel.json", R"({"objects": [
      {"id": 1, "name": "Button", "components": [{"type": "Probe", "fields": {
         "OnFire": [{"target": 2, "component": "Marker", "operation": "Bump"}]}}]},
      {"id": 2, "name": "Lamp", "position": [1, 2, 3], "components": [{"type": "Marker"}]},
      {"id": 3, "name": "Exit", "components": [{"type": "Quitter"}]}]})");
    options.scene = "panel";
    options.content = content.Root();
    options.store = content.Root() / "store.sqlite";
  }

  testing::TempContent content;
  app::RunOptions options;
};

TEST_F(RunnerTest, ScriptedCallsFireEventsAndTheReportShowsThem) {
  content.Write("panel.input.json", R"({"events": [
    {"frame": 2, "call": "Button/Probe.Fire"},
    {"seconds": 0.1, "call": "Button/Add", "args": [3]},
    {"frame": 4, "call": "Lamp/Probe.Fire"}]})");
  options.inputScript = content.Root() / "panel.input.json";
  // This flag call joins the script's calls in the same run: Fire happens at frame 2 from the
  // script and at frame 8 from here.
  options.calls = {"Button/Probe.Fire@8"};
  options.frames = 10;
  options.overrides = {"Probe.Speed=4", "Marker.Value=10"};
  // Lamp has no Probe, yet asking for Lamp/Probe.Speed does not stop the run: that field is
  // reported as null. The unknown object "Gone" is treated the same way.
  options.fields = {"Lamp/Marker.Value", "Button/Probe.Speed", "Button/Probe.Config.Gain", "Lamp/Probe.Speed"};
  options.objects = {"Gone"};
  options.trace = {"Button/Probe.Count", "Lamp/position"};
  const Json report = app::RunHeadless(options);

  EXPECT_EQ(report["frames"], 10);
  // Only the two Fire calls appear. The Add call changes Count without raising an event, and the
  // failed call on Lamp raises none.
  EXPECT_EQ(
      report["events"],
      Json::parse(R"([{"frame": 2, "event": "Button/Probe.OnFire"}, {"frame": 8, "event": "Button/Probe.OnFire"}])"));
  EXPECT_EQ(report["objects"]["Lamp"]["fields"]["Marker.Value"], 12);  // overridden to 10, bumped twice
  EXPECT_EQ(report["objects"]["Button"]["fields"]["Probe.Speed"], 4.0);
  EXPECT_EQ(report["objects"]["Button"]["fields"]["Probe.Config.Gain"], 0.5);
  EXPECT_TRUE(report["objects"]["Lamp"]["fields"]["Probe.Speed"].is_null());  // the lamp has no Probe
  EXPECT_EQ(report["objects"]["Lamp"]["position"], Json::parse("[1.0, 2.0, 3.0]"));
  EXPECT_TRUE(report["objects"]["Gone"].is_null());
  // Seconds 0.1 is reached in frame 5 (game time 6/60 s).
  ASSERT_EQ(report["trace"].size(), 10u);
  for (size_t i = 0; i < report["trace"].size(); ++i) EXPECT_EQ(report["trace"][i]["frame"], i);  // the frame just run
  EXPECT_EQ(report["trace"][4]["values"]["Button/Probe.Count"], 0);
  EXPECT_EQ(report["trace"][5]["values"]["Button/Probe.Count"], 3);
  EXPECT_EQ(report["trace"][0]["values"]["Lamp/position"], Json::parse("[1.0, 2.0, 3.0]"));
  ASSERT_EQ(report["errors"].size(), 1u);
  // A call that names a missing component at run time becomes an entry in the errors, and the run
  // goes on: the Fire at frame 8 still happens.
  EXPECT_EQ(report["errors"][0], "call Lamp/Probe.Fire at frame 4: \"Lamp\" has no Probe");

  // The same options must give an equal report, so nothing from the first run, including what it
  // may leave in the shared store file, may show in the second.
  EXPECT_EQ(app::RunHeadless(options), report);
}

// Copies of a template share its name: "NAME#N" reaches the N-th, unless an
// object is called exactly that.
TEST_F(RunnerTest, ObjectsSharingANameAreReachedByTheirOrdinal) {
  content.Write("scenes/panel.json", R"({"objects": [
      {"id": 1, "name": "Tile", "position": [1, 0, 0]},
      {"id": 2, "name": "Tile", "position": [2, 0, 0]},
      {"id": 3, "name": "Tile#1", "position": [9, 0, 0]}]})");
  options.frames = 1;
  // Ordinals count from 1 among objects named exactly "Tile". There are two, so "Tile#3" finds
  // nothing even though the scene has three objects, and "#0", "#" and "#x" are no ordinals.
  options.objects = {"Tile", "Tile#2", "Tile#1", "Tile#3", "Tile#0", "Tile#", "Tile#x"};
  const Json report = app::RunHeadless(options);
  const Json& o = report["objects"];
  EXPECT_EQ(o["Tile"]["position"][0], 1.0);
  EXPECT_EQ(o["Tile#2"]["position"][0], 2.0);
  EXPECT_EQ(o["Tile#1"]["position"][0], 9.0);  // the exact name wins
  for (const char* none : {"Tile#3", "Tile#0", "Tile#", "Tile#x"}) EXPECT_TRUE(o[none].is_null()) << none;
}

// --seconds plays at least that much game time: 0.51 s is 30.6 frames at 60 fps, so 31.
TEST_F(RunnerTest, ARunOfSecondsPlaysTheFramesThatReachThem) {
  options.seconds = 0.51;
  const Json report = app::RunHeadless(options);
  EXPECT_EQ(report["frames"], 31);
  EXPECT_GE(report["seconds"].get<double>(), 0.51);
}

// Frames count from 0, so a quit at frame 5 still completes that frame and gives 6 frames. The 60
// seconds are only an upper bound, which the run must not reach.
TEST_F(RunnerTest, AQuitRequestEndsTheRunAfterItsFrame) {
  options.calls = {"Exit/Quitter.Quit@5"};
  options.seconds = 60;
  const Json report = app::RunHeadless(options);
  EXPECT_EQ(report["frames"], 6);
  EXPECT_EQ(report["quit"], true);
}

// A script's tap may hold the pointer for some frames; a flag's tap is one frame.
TEST_F(RunnerTest, TapsHoldThePointerForTheirFramesAndHoldsUntilTheirEnd) {
  content.Write("scenes/panel.json",
                R"({"objects": [{"id": 1, "name": "Pad", "components": [{"type": "PointerWatch"}]}]})");
  // The end of a hold is exclusive: from frame 4 until frame 10 the pointer is down in frames 4 to
  // 9, which makes 6. The two flag taps last one frame each and give 2.
  const struct {
    const char* script;
    std::vector<std::string> taps, holds;
    int held;
  } cases[] = {
      {R"({"events": [{"frame": 2, "tap": 5}]})", {}, {}, 5},
      {R"({"events": [{"frame": 2, "tap": true}]})", {}, {}, 1},
      {R"({"events": []})", {"3", "0.2s"}, {}, 2},
      {R"({"events": [{"frame": 4, "hold": {"frame": 10}}]})", {}, {}, 6},
      {R"({"events": []})", {}, {"4..10"}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    content.Write("pad.input.json", c.script);
    app::RunOptions o = options;
    o.inputScript = content.Root() / "pad.input.json";
    o.taps = c.taps;
    o.holds = c.holds;
    // Thirty frames run past the end of the latest tap or hold, so its release is counted too.
    o.frames = 30;
    o.fields = {"Pad/PointerWatch.Held", "Pad/PointerWatch.Presses", "Pad/PointerWatch.Releases"};
    const Json fields = app::RunHeadless(o)["objects"]["Pad"]["fields"];
    // Each flag tap is one press. Cases without flag taps have a single script event or a single
    // hold, hence 1; the case with "3" and "0.2s" gives 2.
    const int presses = static_cast<int>(c.taps.size()) + (c.taps.empty() ? 1 : 0);
    EXPECT_EQ(fields["PointerWatch.Held"], c.held);
    EXPECT_EQ(fields["PointerWatch.Presses"], presses);
    EXPECT_EQ(fields["PointerWatch.Releases"], presses);
  }
}

// Keys are named as a level maker types them; letters are the scenes' lower-case codes.
TEST_F(RunnerTest, KeysAreReadByNameCharacterOrCode) {
  content.Write("scenes/panel.json",
                R"({"objects": [{"id": 1, "name": "Pad", "components": [{"type": "PointerWatch"}]}]})");
  // A single digit is a character, so "7" means code 55, while the longer number "113" is taken as
  // the code itself. Both "R" and "r" give 114.
  const struct {
    std::string flag;
    int code;
  } cases[] = {{"R@3", 'r'},    {"r@3", 'r'}, {"esc@3", 27},      {"Escape@0.1s", 27}, {"SPACE@3", 32},
               {"enter@3", 13}, {"tab@3", 9}, {"backspace@3", 8}, {"7@3", '7'},        {"113@3", 113}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    app::RunOptions o = options;
    o.keys = {c.flag};
    o.frames = 10;
    // The watched code must be set by override, because PointerWatch counts presses of one Key,
    // which is 0 by default.
    o.overrides = {"PointerWatch.Key=" + std::to_string(c.code)};
    o.fields = {"Pad/PointerWatch.KeyPresses"};
    EXPECT_EQ(app::RunHeadless(o)["objects"]["Pad"]["fields"]["PointerWatch.KeyPresses"], 1);
  }
}

TEST_F(RunnerTest, BadArgumentsAreRefusedBeforeTheRun) {
  // Each case breaks one option on a fresh copy of the valid defaults, so the error can come only
  // from that change.
  struct Case {
    std::function<void(app::RunOptions&)> change;
    // Nearly all cases expect 2; the override whose value has the wrong type for its field expects
    // 1.
    int status;
    const char* message;
  };
  // Without a type name, an operation is looked up by name and argument count. "Button/Add" with
  // no argument is therefore refused, while the script in the first test may call it with [3].
  const Case cases[] = {
      {[](auto& o) { o.calls = {"Button/Probe.Add@3"}; }, 2, "Probe.Add takes 1 argument(s), given 0"},
      {[](auto& o) { o.calls = {"Button/Probe.Nope@3"}; }, 2, "Probe has no operation \"Nope\""},
      {[](auto& o) { o.calls = {"Button/Probe.Fire"}; }, 2, "needs the form Object/Type.Operation@WHEN"},
      {[](auto& o) { o.holds = {"30"}; }, 2, "needs the form FROM..UNTIL"},
      {[](auto& o) { o.keys = {"hyper@3"}; }, 2, "unknown key \"hyper\""},
      {[](auto& o) { o.overrides = {"Probe.Speed=\"fast\""}; }, 1,
       "override Probe.Speed=\"fast\": field Speed: expected a number"},
      {[](auto& o) { o.trace = {"Button/Probe.Nope"}; }, 2, "Probe has no field \"Nope\""},
      {[](auto& o) { o.seconds = -1; }, 2, "--seconds -1 is not a duration"},
      {[](auto& o) { o.frames = UINT64_MAX; }, 2, "--frames 18446744073709551615 is out of range"},
      {[](auto& o) { o.store = o.content; }, 2, "is a folder: give the path of a file"},
      {[](auto& o) { o.taps = {"infs"}; }, 2, "\"infs\" is not a time"},
      {[](auto& o) { o.holds = {"30..10"}; }, 2, "the hold ends (frame 10) before it starts (frame 30)"},
      {[](auto& o) { o.calls = {"Button/Nope@3"}; }, 2, "no component type has an operation \"Nope\""},
      {[](auto& o) { o.calls = {"Button/Add@3"}; }, 2, "no component type has an operation \"Add\" that takes 0"},
      {[](auto& o) { o.fields = {"Button/Probe.Config.Nope"}; }, 2, "Probe.Config has no field \"Nope\""},
      {[](auto& o) { o.fields = {"Button/Probe.Speed.Deeper"}; }, 2, "Probe.Speed has no field \"Deeper\""},
  };
  for (const Case& c : cases) {
    app::RunOptions o = options;
    c.change(o);
    try {
      app::RunHeadless(o);
      // Reached only if the run did not throw. It records a failure without leaving the loop, so
      // the remaining cases are still checked.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const app::RunError& e) {
      EXPECT_EQ(e.status, c.status) << e.what();
      // The expected message needs to be only a part of the full text.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(RunnerTest, BadInputScriptsAreRefusedWithTheEventNamed) {
  // 100000 nested arrays, far beyond the limit of 128, so the parser has to refuse the depth
  // instead of following it down.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The numbers sit just past a type's range: 4294967297 is 2^32 + 1 and would wrap to 1 in 32
  // bits, 1e39 fits a double but not a float, and 1e400 does not even fit a double.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"events": [{"frame": 1, "key": 4294967297}]})", "events[0]: key code 4294967297 is out of range"},
      {R"({"events": [{"frame": 1, "key": -3}]})", "events[0]: key code -3 is out of range"},
      {R"({"events": [{"frame": 9, "hold": {"frame": 4}}]})", "events[0]: the hold ends (frame 4) before it starts"},
      {R"({"events": [{"frame": 3, "hold": {"seconds": -1}}]})", "events[0]: \"hold\" gives its end"},
      {R"({"events": [{"frame": 1, "tap": true, "at": [1e39, 0]}]})", "events[0]: \"at\" is a screen position"},
      {R"({"events": [{"seconds": 1e400, "tap": true}]})", "a number does not fit a double"},
      {R"({"events": [{"frame": 1, "call": "Button/Add", "args": )" + deep + "}]}", "JSON nested deeper than 128"},
  };
  for (const auto& [text, message] : cases) {
    content.Write("bad.input.json", text);
    app::RunOptions o = options;
    o.inputScript = content.Root() / "bad.input.json";
    try {
      app::RunHeadless(o);
      ADD_FAILURE() << "accepted: " << message;
    } catch (const app::RunError& e) {
      EXPECT_EQ(e.status, 2) << e.what();
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST_F(RunnerTest, TheSetupHookAddsAssetLoadersBeforeTheSceneLoads) {
  content.Write("notes/a.txt", "hello");
  content.Write("scenes/panel.json", R"({"assets": [{"kind": "note", "name": "A", "file": "notes/a.txt"}],
    "objects": [{"id": 1, "name": "Reader", "components": [{"type": "Probe", "fields": {"Text": "A"}}]}]})");
  options.frames = 1;
  options.fields = {"Reader/Probe.Text"};
  EXPECT_THROW(app::RunHeadless(options), app::RunError);  // no loader for "note"
  // The hook gets the World when its AssetLibrary already exists but the scene's assets are not
  // yet loaded. The same options failed one line earlier without it.
  options.setup = [](World& world) { testing::RegisterNoteLoader(*world.Get<AssetLibrary>()); };
  // The field reports the asset's name "A", not the "hello" stored in its file.
  EXPECT_EQ(app::RunHeadless(options)["objects"]["Reader"]["fields"]["Probe.Text"], "A");
}

}  // namespace
}  // namespace vx
