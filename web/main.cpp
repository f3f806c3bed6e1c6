// The web build's entry point: plays the game in the page's canvas (web/index.html).
// The page preloads the content at /content and the font at /fonts, and mounts
// the browser's IndexedDB at /store before this runs (web/pre.js), so the
// store, the quality level, the language, the volumes and the audio offset outlive a reload.
#include "app/window/WindowPlayer.h"
#include "engine/audio/AudioOffset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldBuilder.h"
#include "game/Basic/MainLine.h"
#include "game/GameWorld.h"
#include "game/UI/PauseMenu.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kContent = "/content";
const std::filesystem::path kStoreFolder = "/store";
constexpr int kPhoneQualityLevel = 2;

// The world being played, for the page's state probe; set once the scene is loaded.
vx::World* gWorld = nullptr;
// The screen's safe-area insets in canvas pixels, as the page last told them.
vx::UiSystem::Insets gSafeInsets;
// Whether the canvas's WebGL context is lost now, and how often it came back.
bool gContextLost = false;
int gContextRestores = 0;

// The page's part of the world: the preloaded content, the browser's store and the game's part.
void PlanPageWorld(vx::WorldSetup& setup) {
  setup.purpose = vx::WorldPurpose::Web;
  setup.content = kContent;
  setup.buildList = vx::BuildList::Read(kContent, kContent / "build.json");
  setup.storeFile = kStoreFolder / "store.sqlite";
  // The page's language (navigator.language) on first start; the player's choice, once made, kept in the store.
  setup.languageFile = kStoreFolder / "language.txt";
  setup.locale = emscripten_run_script_string("navigator.language || ''");
  setup.volumeFile = kStoreFolder / "volume.txt";
  setup.audioOffsetFile = kStoreFolder / vx::kAudioOffsetFile;
  VornexTemplate::PlanGameWorld(setup);
}

// A phone's browser drops a backgrounded page's WebGL context when it needs
// the memory. A run pauses at once (it is drawn on nothing until the context
// returns); returning true keeps the browser willing to restore the context.
EM_BOOL OnContextLost(int, const void*, void*) {
  gContextLost = true;
  if (gWorld)
    if (auto* pause = gWorld->FindFirst<VornexTemplate::UI::PauseMenu>()) pause->Pause();
  return EM_TRUE;
}

// The restored context is empty: its extensions are enabled again (the GL
// layer enables them once per context) and the renderer makes every GL
// object anew; the player goes on from the pause screen.
EM_BOOL OnContextRestored(int, const void*, void*) {
  gContextLost = false;
  ++gContextRestores;
  EM_ASM({
    GL.currentContext.initExtensionsDone = false;
    GL.initExtensions(GL.currentContext);
  });
  if (gWorld)
    if (auto* renderer = gWorld->Get<vx::Renderer>()) renderer->RestoreGpuObjects();
  return EM_TRUE;
}

bool LoadIntoPage(vx::World& world, const std::string& scene) {
  try {
    auto& loader = world.Require<vx::SceneLoader>();
    const std::optional<int> index = scene.empty() ? std::optional<int>(0) : loader.Scenes().IndexOf(scene);
    if (!index) {
      vx::LogError("no scene named \"{}\" in {}", scene, (kContent / "build.json").string());
      return false;
    }
    loader.LoadNow(*index);
    // A phone's screen has more pixels than its GPU fills at 60 fps: the 3D
    // pass draws at what holds the frame rate, the interface at the screen's own.
    if (auto* renderer = world.Get<vx::Renderer>())
      renderer->HoldFrameRate(static_cast<float>(emscripten_get_device_pixel_ratio()));
    vx::UiSystem::Of(world).SetSafeInsets(gSafeInsets);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
    gWorld = &world;
    return true;
  } catch (const std::exception& e) {
    vx::LogError("{}", e.what());
    return false;
  }
}

// Every button of the scene, on screen or on a screen not shown yet (the
// pause, revival and end screens are hidden parts of the level): its name and
// rect as fractions of the screen from the top left (left, top, right, bottom),
// where it stands when its screen is shown.
nlohmann::json ButtonRects(const vx::World& world, vx::Vec2 screen) {
  nlohmann::json rects = nlohmann::json::array();
  std::vector<const vx::SceneObject*> pending;
  for (size_t i = 0; i < world.RootCount(); ++i) pending.push_back(&world.Root(i));
  while (!pending.empty()) {
    const vx::SceneObject* object = pending.back();
    pending.pop_back();
    for (size_t i = 0; i < object->ChildCount(); ++i) pending.push_back(&object->Child(i));
    if (!object->GetComponent<vx::Button>()) continue;
    if (const auto frame = vx::ScreenFrameOf(*object, screen))
      rects.push_back({{"name", object->Name()},
                       {"rect",
                        {frame->rect.min.x / screen.x, 1.0f - frame->rect.max.y / screen.y,
                         frame->rect.max.x / screen.x, 1.0f - frame->rect.min.y / screen.y}}});
  }
  return rects;
}

// The level's song is the line's own audio source.
vx::AudioSource* LevelSong(vx::World& world) {
  auto* line = world.FindFirst<VornexTemplate::Basic::MainLine>();
  return line ? line->start_audio.Get() : nullptr;
}

}  // namespace

// What the page (and its browser test) can see of the game, as JSON: the
// frame count, the quality level and the share of its 3D resolution drawn, the
// scene, whether the WebGL context is lost and how often it was restored, where its buttons are (centres as fractions
// of the screen, from the top left, as the page measures), every button's rect (ButtonRects), whether the level is
// paused, the line's state and position, its song's state, and the stored records.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vx_web_state() {
  static std::string text;
  nlohmann::json state = {{"running", gWorld != nullptr}};
  if (gWorld) {
    state["frame"] = gWorld->Time().frameCount;
    state["contextLost"] = gContextLost;
    state["contextRestores"] = gContextRestores;
    if (auto* quality = gWorld->Get<vx::QualitySettings>()) state["quality"] = quality->CurrentLevel();
    if (auto* renderer = gWorld->Get<vx::Renderer>()) state["sceneScale"] = renderer->SceneScale();
    if (auto* loader = gWorld->Get<vx::SceneLoader>()) state["scene"] = loader->ActiveSceneName();
    nlohmann::json buttons = nlohmann::json::object();
    const vx::Vec2 screen = vx::UiSystem::Of(*gWorld).ScreenSize();
    for (vx::Button* button : gWorld->FindAll<vx::Button>()) {
      if (!button->IsActiveAndEnabled() || screen.x <= 0.0f || screen.y <= 0.0f) continue;
      if (const auto frame = vx::ScreenFrameOf(button->Object(), screen)) {
        const vx::Vec2 c = 0.5f * (frame->rect.min + frame->rect.max);
        buttons[button->Object().Name()] = {c.x / screen.x, 1.0f - c.y / screen.y};
      }
    }
    state["buttons"] = std::move(buttons);
    if (screen.x > 0.0f && screen.y > 0.0f) state["buttonRects"] = ButtonRects(*gWorld, screen);
    if (auto* pause = gWorld->FindFirst<VornexTemplate::UI::PauseMenu>()) {
      state["paused"] = pause->Paused;
      state["countingDown"] = pause->CountingDown;
    }
    if (auto* line = gWorld->FindFirst<VornexTemplate::Basic::MainLine>()) {
      state["started"] = line->start;
      if (vx::AudioSource* song = line->start_audio.Get()) {
        state["songPlaying"] = song->IsPlaying();
        state["songTime"] = song->Time();
      }
      state["over"] = line->Over;
      state["percentage"] = line->mainObjects.Percentage;
      const vx::Vec3 p = line->GetTransform().Position();
      state["position"] = {p.x, p.y, p.z};
    }
    if (auto* store = gWorld->Get<vx::Store>()) state["records"] = store->All();
  }
  text = state.dump();
  return text.c_str();
}

// The page calls this the moment it goes to the background, loses the focus
// or is frozen (web/pre.js): a hidden page gets no frames, so the game would
// see the focus go only on its return, after the song had played on alone.
// A run on pauses at once, song and all; the player resumes it from the
// pause screen, through the count.
extern "C" EMSCRIPTEN_KEEPALIVE void vx_web_interrupted() {
  if (!gWorld) return;
  if (auto* pause = gWorld->FindFirst<VornexTemplate::UI::PauseMenu>()) pause->Pause();
}

// The page tells the screen's safe-area insets (the notch, the rounded
// corners, the home bar: CSS env(safe-area-inset-*), in canvas pixels) at the
// start and whenever they change (web/pre.js); the interface keeps clear of them.
extern "C" EMSCRIPTEN_KEEPALIVE void vx_web_safe_insets(float left, float right, float top, float bottom) {
  gSafeInsets = {left, right, top, bottom};
  if (gWorld) vx::UiSystem::Of(*gWorld).SetSafeInsets(gSafeInsets);
}

// The page passes the address's ?scene=NAME as the one argument: a scene of
// the build list, to open a level directly; by default the first scene.
int main(int argc, char** argv) {
  VornexTemplate::RegisterGameTypes();
  vx::PlayerOptions play;
  play.plan = PlanPageWorld;
  if (argc > 1) play.scene = argv[1];
  play.song = LevelSong;
  play.qualityFile = kStoreFolder / "quality.txt";
  // A phone (a touch screen, no fine pointer) starts at 中 (Medium): hard
  // shadows from a smaller map, and no multisampling, which a phone's GPU
  // pays for with a full-size resolve; the player may pick another level.
  if (emscripten_run_script_int("matchMedia('(pointer: coarse)').matches ? 1 : 0") != 0)
    play.firstQualityLevel = kPhoneQualityLevel;
  // The page sizes the canvas (full screen, either orientation); the window follows it.
  play.width = 800;
  play.height = 450;
  return vx::PlayInWindow(play, LoadIntoPage);
}
