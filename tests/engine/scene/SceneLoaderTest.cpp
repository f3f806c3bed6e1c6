#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "support/SceneTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vx {
namespace {

using testing::Marker;
using testing::Note;
using testing::Probe;

// Asks the loader for a scene from inside a tick, as game code does.
class Loads : public Component {
  VX_COMPONENT(Loads)
 public:
  int32_t Index = 0;
  bool Background = false;
  // Left out of Describe, so it keeps this default in objects built from scene files: one request,
  // on the first tick.
  bool Once = true;
  void Tick() override {
    if (Once && done) return;
    done = true;
    auto* loader = GetWorld().Get<SceneLoader>();
    if (Background)
      loader->LoadSceneInBackground(Index);
    else
      loader->LoadScene(Index);
  }
  // Kept per instance, so loading the scene again builds a Loads that asks again.
  bool done = false;
};
VX_DEFINE_COMPONENT(Loads)
void Loads::Describe(TypeBuilder<Loads>& t) { t.Field("Index", &Loads::Index).Field("Background", &Loads::Background); }

// Replaces the scene at once from inside a tick: what LoadNow is not for.
class LoadsNow : public Component {
  VX_COMPONENT(LoadsNow)
 public:
  void Tick() override { GetWorld().Require<SceneLoader>().LoadNow(1); }
};
VX_DEFINE_COMPONENT(LoadsNow)
void LoadsNow::Describe(TypeBuilder<LoadsNow>&) {}

constexpr float kDt = 1.0f / 60;

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::RegisterTestComponents();
    // RegisterTestComponents does not cover this local type; without this line "Loads" in
    // first.json would be refused as an unknown component type.
    ComponentType::Register(Loads::StaticType());
    Probe::created = 0;
    Probe::destroyed = 0;
    content.Write("notes/paint.txt", "red");
    // Scene 0 asks for scene 1 in its first tick; scene 1 holds a probe and a template.
    content.Write("scenes/first.json", R"({"objects": [
        {"id": 1, "name": "Asker", "components": [{"type": "Loads", "fields": {"Index": 1}}]},
        {"id": 2, "name": "Old", "components": [{"type": "Probe"}]}]})");
    // The probe's Text field refers to the note by its asset name, "Paint", not by its file path.
    content.Write("scenes/second.json", R"({"assets": [{"kind": "note", "name": "Paint", "file": "notes/paint.txt"}],
        "objects": [{"id": 1, "name": "New", "components": [{"type": "Probe", "fields": {"Text": "Paint"}}]}],
        "templates": [{"id": 2, "name": "T"}]})");
    // Well-formed JSON with an unregistered component type, so it can sit in the build list and
    // fails only when it is loaded.
    content.Write("scenes/broken.json", R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})");
    testing::RegisterNoteLoader(assets);
    auto list = BuildList::FromText(content.Root(),
                                    R"({"scenes": ["scenes/first.json", "scenes/second.json", "scenes/broken.json"]})",
                                    "build.json");
    // Adding the loader as a subsystem is what lets Loads find it through
    // GetWorld().Get<SceneLoader>(). The fixture's pointer is only borrowed.
    loader = &world.AddSubsystem<SceneLoader>(world, std::move(list), &assets);
  }

  // The note the probe of the object "New" holds.
  Note* ProbeText() {
    SceneObject* o = world.FindObjectByName("New");
    Probe* p = o ? o->GetComponent<Probe>() : nullptr;
    return p ? p->Text.Get() : nullptr;
  }

  // Declaration order matters: assets needs content.Root() when it is built, and destruction runs
  // in reverse, so the world goes before the library its loader points to, and the folder goes
  // last.
  testing::TempContent content;
  AssetLibrary assets{content.Root()};
  World world;
  SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, DirectLoadReplacesTheSceneAtTheStartOfTheNextFrame) {
  loader->LoadNow(0);
  EXPECT_EQ(loader->ActiveSceneBuildIndex(), 0);
  EXPECT_EQ(loader->ActiveSceneName(), "first");
  SceneObject* kept = world.CreateObject("Music");
  world.CreateObject("Note", kept);
  world.KeepAcrossLoads(kept->Child(0));  // keeps the whole tree from its root
  // Drops the count from scene 0's own probe, so the later check for 1 sees only the probe of
  // scene 1.
  Probe::created = 0;

  world.Frame(kDt);  // frame 0: the asker ticks and requests scene 1
  EXPECT_TRUE(loader->LoadPending());
  EXPECT_NE(world.FindObjectByName("Old"), nullptr);
  EXPECT_EQ(Probe::destroyed, 0);

  world.Frame(kDt);  // frame 1 begins with the new scene
  EXPECT_FALSE(loader->LoadPending());
  EXPECT_EQ(loader->ActiveSceneBuildIndex(), 1);
  EXPECT_EQ(world.FindObjectByName("Old"), nullptr);
  EXPECT_EQ(world.FindObjectByName("Asker"), nullptr);
  EXPECT_EQ(Probe::destroyed, 1);  // the old scene's destroy hooks ran
  SceneObject* fresh = world.FindObjectByName("New");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Probe::created, 1);
  EXPECT_EQ(fresh->GetComponent<Probe>()->ticks, 1);  // it started and ticked in frame 1
  // The same pointer, not just the same name: the kept tree survives the switch rather than being
  // rebuilt.
  EXPECT_EQ(world.FindObjectByName("Music"), kept);
  EXPECT_EQ(kept->ChildCount(), 1u);
  EXPECT_EQ(world.TemplateCount(), 1u);
}

// The scene it replaces may hold the very component asking: checked where asserts are on.
TEST_F(SceneLoaderTest, ALoadAtOnceFromInsideATickStopsTheProgram) {
  if (!VX_ASSERTS_ON) GTEST_SKIP() << "this build leaves VX_ASSERT out";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  loader->LoadNow(0);
  world.CreateObject("Impatient")->AddComponent<LoadsNow>();
  EXPECT_DEATH(world.Frame(kDt), "assertion failed: !world_.Ticking\\(\\)");
}

TEST_F(SceneLoaderTest, BackgroundLoadTakesEffectAFrameLater) {
  // Makes the frame count exact: the switch happens in its due frame however long the parse takes.
  loader->SetWaitForBackgroundLoads(true);
  // Replaces the file SetUp wrote, which works because the scene is read when it is loaded, not
  // when the build list is made.
  content.Write("scenes/first.json", R"({"objects": [
      {"id": 1, "name": "Asker", "components": [{"type": "Loads", "fields": {"Index": 1, "Background": true}}]}]})");
  loader->LoadNow(0);
  world.Frame(kDt);  // frame 0: request
  world.Frame(kDt);  // frame 1: still the old scene
  EXPECT_NE(world.FindObjectByName("Asker"), nullptr);
  EXPECT_EQ(loader->ActiveSceneBuildIndex(), 0);
  // A direct request made in frame 0 would have landed in frame 1; the background one takes one
  // frame more.
  world.Frame(kDt);  // frame 2: loaded
  EXPECT_EQ(world.FindObjectByName("Asker"), nullptr);
  EXPECT_NE(world.FindObjectByName("New"), nullptr);
  EXPECT_EQ(loader->ActiveSceneBuildIndex(), 1);
}

TEST_F(SceneLoaderTest, WithoutWaitingABackgroundLoadLandsOnceParsedAndNeverSooner) {
  loader->LoadNow(0);
  world.Frame(kDt);
  loader->LoadSceneInBackground("second");  // before frame 1; replaces the asker's direct request
  // A request made between frames counts from the coming one: made before frame 1, it lands in
  // frame 3 at the earliest, so frames 1 and 2 must show the old scene even if the parse is
  // already done.
  for (int frame = 1; frame <= 2; ++frame) {
    world.Frame(kDt);
    EXPECT_TRUE(loader->LoadPending()) << frame;
    EXPECT_NE(world.FindObjectByName("Old"), nullptr) << frame;
  }
  int frames = 2;  // from frame 3 on it lands as soon as the parse is done
  // The cap turns a parse that never finishes into a failed check below instead of a hang: at most
  // 1998 more frames, each after a sleep of at least 1 ms.
  while (loader->LoadPending() && frames < 2000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    world.Frame(kDt);
    ++frames;
  }
  EXPECT_FALSE(loader->LoadPending());
  EXPECT_EQ(loader->ActiveSceneName(), "second");
  EXPECT_NE(world.FindObjectByName("New"), nullptr);
}

TEST_F(SceneLoaderTest, ARefusedSceneLeavesTheCurrentOneAsItWas) {
  loader->LoadNow(1);
  // Counted before the refused loads, so a partly built scene left behind by one of them would
  // show up as a difference.
  const size_t objects = world.ObjectCount();
  EXPECT_THROW(loader->LoadNow(2), SceneError);
  EXPECT_THROW(loader->LoadNow(3), SceneError);  // one past the list
  EXPECT_THROW(loader->LoadNow(-1), SceneError);
  EXPECT_EQ(world.ObjectCount(), objects);
  EXPECT_EQ(world.TemplateCount(), 1u);
  EXPECT_EQ(loader->ActiveSceneBuildIndex(), 1);

  // Has to exist before the requests, since the refused ones are logged during the call itself.
  ErrorCapture errors;
  // This request stays pending through the three refused ones below: a bad index or name does not
  // displace it, and its own failure is logged once the frames run.
  loader->LoadSceneInBackground("broken");
  loader->LoadScene(7);
  loader->LoadScene(3);
  loader->LoadScene("nowhere");
  EXPECT_TRUE(errors.Contains("cannot load scene with build index 7: the build list has 3 scene(s)"));
  EXPECT_TRUE(errors.Contains("cannot load scene with build index 3: the build list has 3 scene(s)"));
  EXPECT_TRUE(errors.Contains("cannot load scene \"nowhere\": it is not in the build list"));
  loader->SetWaitForBackgroundLoads(true);
  // Three frames are enough: the request waits through two and is carried out in the third.
  for (int i = 0; i < 3; ++i) world.Frame(kDt);
  EXPECT_TRUE(errors.Contains("scene not loaded: scenes/broken.json: object 1 \"\": unknown component type \"Nope\""))
      << errors.Lines().size();
  EXPECT_NE(world.FindObjectByName("New"), nullptr);
  // The old scene's destroy hooks did not run, so the failure came before anything was torn down.
  EXPECT_EQ(Probe::destroyed, 0);
}

TEST_F(SceneLoaderTest, AssetsAreSharedAcrossLoads) {
  loader->LoadNow(1);
  Note* paint = ProbeText();
  ASSERT_NE(paint, nullptr);
  paint->Text = "blue";  // like a colour set on a material at run time
  loader->LoadScene(1);  // a reload
  world.Frame(kDt);
  Note* again = ProbeText();
  ASSERT_EQ(again, paint);
  EXPECT_EQ(again->Text, "blue");
}

TEST_F(SceneLoaderTest, TwoScenesMayDeclareOneNameDifferentlyAndEachKeepsItsOwn) {
  // Like two levels, each with its own "Song": the later scene is not refused,
  // and the first finds its own asset, as it was left, when it comes back.
  content.Write("notes/green.txt", "green");
  content.Write("scenes/first.json", R"({"assets": [{"kind": "note", "name": "Paint", "file": "notes/green.txt"}],
      "objects": [{"id": 1, "name": "New", "components": [{"type": "Probe", "fields": {"Text": "Paint"}}]}]})");
  loader->LoadNow(1);
  Note* red = ProbeText();
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->Text, "red");
  red->Text = "red, changed";

  loader->LoadNow(0);
  Note* green = ProbeText();
  ASSERT_NE(green, nullptr);
  EXPECT_NE(green, red);
  EXPECT_EQ(green->Text, "green");
  EXPECT_EQ(assets.Get<Note>("Paint"), green);

  loader->LoadNow(1);
  EXPECT_EQ(ProbeText(), red);
  EXPECT_EQ(red->Text, "red, changed");
  EXPECT_EQ(assets.Get<Note>("Paint"), red);
}

TEST_F(SceneLoaderTest, LoadsByNameAndALaterRequestWins) {
  loader->LoadNow(1);
  loader->LoadScene("first");
  // Both requests come before the next frame, so this one takes the place of the first and only
  // "second" is loaded.
  loader->LoadScene("second");
  world.Frame(kDt);
  EXPECT_EQ(loader->ActiveSceneName(), "second");
  EXPECT_NE(world.FindObjectByName("New"), nullptr);
  EXPECT_EQ(world.FindObjectByName("Asker"), nullptr);
}

}  // namespace
}  // namespace vx
