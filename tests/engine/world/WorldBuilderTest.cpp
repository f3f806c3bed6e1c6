// Every kind of world is built by one builder, with its subsystems in the
// phase order of docs/frame.md, and a subsystem a world lacks is an error,
// never made up on first use.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioOffset.h"
#include "engine/audio/Volumes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/GlContext.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Language.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldBuilder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace vx {
namespace {

// An input reader of the kind the runner adds (its scripted calls).
class NoteInput final : public Subsystem {};

// The phase order of docs/frame.md, every subsystem a world may have.
const std::vector<std::type_index>& DocumentedOrder() {
  // The list is built once, on the first call, and shared by reference after that. A real world
  // holds only some of these types, so the order test walks the list as a sequence with gaps
  // instead of comparing for equality.
  static const std::vector<std::type_index> order = {
      typeid(AssetLibrary),   typeid(SceneLoader), typeid(Application), typeid(Store),       typeid(Input),
      typeid(NoteInput),      typeid(UiSystem),    typeid(Physics),     typeid(Tweens),      typeid(QualitySettings),
      typeid(RenderSettings), typeid(Language),    typeid(Volumes),     typeid(AudioOffset), typeid(RenderIndex),
      typeid(Renderer),       typeid(Audio)};
  return order;
}

// The typeid of the returned reference gives the concrete class of each subsystem, not Subsystem
// itself. The result holds type indexes only, so it stays valid after the world is gone.
std::vector<std::type_index> OrderOf(const World& world) {
  std::vector<std::type_index> types;
  for (size_t i = 0; i < world.SubsystemCount(); ++i) types.emplace_back(typeid(world.SubsystemAt(i)));
  return types;
}

// Joins the types for failure messages. The text of name() depends on the compiler, so nothing is
// compared against this string.
std::string Names(const std::vector<std::type_index>& types) {
  std::string out;
  for (const auto& t : types) out += std::string(out.empty() ? "" : ", ") + t.name();
  return out;
}

// One offscreen context is shared by the whole suite, while the content directory is made and
// removed around each test. Tests that build window worlds must first check window_, which is null
// where no context could be made.
class WorldBuilderTest : public ::testing::Test {
 protected:
  // The suite takes ownership of the raw pointer here and gives it up in TearDownTestSuite. A null
  // result is kept as it is, and the tests read it as "skip".
  static void SetUpTestSuite() { window_ = GlContext::CreateOffscreen().release(); }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  // The store file lies inside this directory, so removing the directory afterwards keeps one
  // test's saved data out of the next.
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A world for `purpose`, with everything its builder may use.
  WorldSetup SetupFor(WorldPurpose purpose) {
    WorldSetup setup;
    setup.purpose = purpose;
    setup.content = dir_;
    setup.storeFile = dir_ / "store.sqlite";
    // Each setup gets a reader of its own, held by a unique_ptr. That makes a setup something to
    // move into BuildWorld, and a second world needs a second call.
    setup.inputReaders.push_back(std::make_unique<NoteInput>());
    // A headless run and the editor are built without a window. The other three kinds get the
    // shared one, which the fixture goes on owning.
    if (purpose != WorldPurpose::HeadlessRun && purpose != WorldPurpose::Editor) setup.window = window_;
    return setup;
  }

  static inline GlContext* window_ = nullptr;
  // The process id in the name keeps two test processes running at once out of each other's files.
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("vx-world-builder-" + std::to_string(::getpid()));
};

// The order test covers just the purposes listed here, so a new kind of world has to be added by
// hand.
constexpr WorldPurpose kPurposes[] = {WorldPurpose::HeadlessRun, WorldPurpose::Window, WorldPurpose::Web,
                                      WorldPurpose::Editor, WorldPurpose::Calibration};

TEST_F(WorldBuilderTest, EveryKindOfWorldRunsItsSubsystemsInTheSamePhaseOrder) {
  if (!window_) GTEST_SKIP() << "no offscreen OpenGL context for the window worlds";
  // The purpose is stored as an int so that the failure messages can print it.
  std::map<int, std::vector<std::type_index>> orders;
  for (WorldPurpose purpose : kPurposes) {
    World world;
    BuildWorld(world, SetupFor(purpose));
    orders[static_cast<int>(purpose)] = OrderOf(world);
  }
  // Any two subsystems found in two worlds come in the same order in both.
  for (const auto& [a, first] : orders)
    for (const auto& [b, second] : orders)
      for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = i + 1; j < first.size(); ++j) {
          const auto x = std::find(second.begin(), second.end(), first[i]);
          const auto y = std::find(second.begin(), second.end(), first[j]);
          // A pair counts only if both worlds have both types. A plain headless run has no
          // Renderer, for example, so pairs with Renderer are passed over when it is compared with
          // a window world.
          if (x == second.end() || y == second.end()) continue;
          EXPECT_LT(x, y) << "worlds " << a << " and " << b << " disagree on " << first[i].name() << " and "
                          << first[j].name() << "\n  " << Names(first) << "\n  " << Names(second);
        }
  // And that order is the one docs/frame.md gives.
  const auto& documented = DocumentedOrder();
  for (const auto& [purpose, order] : orders) {
    auto at = documented.begin();
    for (const auto& type : order) {
      // The search goes on from the last match, not from the beginning, and that is what checks
      // the order. If Physics (index 7) came before Input (index 4), the search for Input would
      // start at 7 and reach the end. A type absent from the list fails the same way.
      at = std::find(at, documented.end(), type);
      ASSERT_NE(at, documented.end()) << "world " << purpose << " out of the documented order: " << Names(order);
    }
  }
}

TEST_F(WorldBuilderTest, EachPurposeHasWhatItIsFor) {
  if (!window_) GTEST_SKIP() << "no offscreen OpenGL context for the window worlds";
  // The editor has an index but no renderer, and calibration draws without scenes or a store. The
  // four flags are separate because no one of them follows from the others.
  const struct {
    WorldPurpose purpose;
    bool scenes, store, index, renderer;
  } cases[] = {
      {WorldPurpose::HeadlessRun, true, true, false, false}, {WorldPurpose::Window, true, true, true, true},
      {WorldPurpose::Web, true, true, true, true},           {WorldPurpose::Editor, true, true, true, false},
      {WorldPurpose::Calibration, false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.purpose));
    World world;
    BuildWorld(world, SetupFor(c.purpose));
    // Comparing presence with the flag catches a subsystem that is there but should not be, as
    // well as a missing one.
    EXPECT_EQ(world.Get<AssetLibrary>() != nullptr, c.scenes);
    EXPECT_EQ(world.Get<SceneLoader>() != nullptr, c.scenes);
    EXPECT_EQ(world.Get<Store>() != nullptr, c.store);
    EXPECT_EQ(world.Get<RenderIndex>() != nullptr, c.index);
    EXPECT_EQ(world.Get<Renderer>() != nullptr, c.renderer);
    // These belong to every purpose. NoteInput among them shows that the readers handed over in
    // the setup reach each kind of world.
    const std::vector<const Subsystem*> always = {
        world.Get<Input>(),           world.Get<UiSystem>(),       world.Get<Physics>(), world.Get<Tweens>(),
        world.Get<QualitySettings>(), world.Get<RenderSettings>(), world.Get<Audio>(),   world.Get<NoteInput>()};
    for (const Subsystem* s : always) EXPECT_NE(s, nullptr);
  }
}

TEST_F(WorldBuilderTest, AHeadlessRunDrawsOnlyForScreenshotsAndKeepsTheScreenItIsGiven) {
  World plain, drawing;
  BuildWorld(plain, SetupFor(WorldPurpose::HeadlessRun));
  WorldSetup setup = SetupFor(WorldPurpose::HeadlessRun);
  // This flag is what gives a headless run its RenderIndex; the plain world beside it differs in
  // that and in the screen size.
  setup.screenshots = true;
  setup.screenSize = Vec2(1280, 720);
  BuildWorld(drawing, std::move(setup));
  EXPECT_EQ(plain.Get<RenderIndex>(), nullptr);
  EXPECT_NE(drawing.Get<RenderIndex>(), nullptr);
  EXPECT_EQ(UiSystem::Of(drawing).ScreenSize(), Vec2(1280, 720));
  EXPECT_EQ(UiSystem::Of(plain).ScreenSize(), UiSystem().ScreenSize());  // the interface's own default
  EXPECT_TRUE(plain.Require<Audio>().IsSilent());
}

TEST_F(WorldBuilderTest, RefusesWhatWouldRunOutOfOrderOrWithoutItsWindow) {
  for (WorldPurpose purpose : {WorldPurpose::Window, WorldPurpose::Web, WorldPurpose::Calibration}) {
    World world;
    WorldSetup setup = SetupFor(purpose);
    // SetupFor has just filled the window in, so the missing window is the one thing wrong with
    // this setup. It also lets the test run on a machine without OpenGL.
    setup.window = nullptr;
    EXPECT_THROW(BuildWorld(world, std::move(setup)), std::invalid_argument);
    // The refusal must come before the first subsystem is added, so that a failed build leaves an
    // empty world.
    EXPECT_EQ(world.SubsystemCount(), 0u);
  }
  World world;
  // A headless run needs no window, so the error below can only come from the world not being
  // empty. The count of 1 afterwards is this Tweens, left in place.
  world.AddSubsystem<Tweens>();
  EXPECT_THROW(BuildWorld(world, SetupFor(WorldPurpose::HeadlessRun)), std::invalid_argument);
  EXPECT_EQ(world.SubsystemCount(), 1u);
}

// Of() finds what the builder added and never adds what is missing.
TEST_F(WorldBuilderTest, OfFindsTheBuiltSubsystemAndNamesAMissingOne) {
  const struct {
    const char* name;
    std::function<const Subsystem*(World&)> of;
  } cases[] = {
      {"vx::Tweens", [](World& w) { return &Tweens::Of(w); }},
      {"vx::UiSystem", [](World& w) { return &UiSystem::Of(w); }},
      {"vx::QualitySettings", [](World& w) { return &QualitySettings::Of(w); }},
      {"vx::RenderSettings", [](World& w) { return &RenderSettings::Of(w); }},
      {"vx::RenderIndex", [](World& w) { return &RenderIndex::Of(w); }},
  };
  World built;
  WorldSetup setup = SetupFor(WorldPurpose::HeadlessRun);
  // Without screenshots a headless run has no RenderIndex, and the last row of the table would
  // throw on the built world too.
  setup.screenshots = true;
  BuildWorld(built, std::move(setup));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t count = built.SubsystemCount();
    EXPECT_NE(c.of(built), nullptr);
    EXPECT_EQ(built.SubsystemCount(), count);
    World empty;
    try {
      // Reaching the next line means that nothing was thrown, so the failure is reported there.
      // The error must contain the qualified type name from the table, which tells the reader what
      // the world lacks.
      c.of(empty);
      ADD_FAILURE() << "no error for a world without it";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
    EXPECT_EQ(empty.SubsystemCount(), 0u);
  }
}

}  // namespace
}  // namespace vx
