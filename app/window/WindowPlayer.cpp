#include "app/window/WindowPlayer.h"

#include "app/window/WindowEvents.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioOffset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WindowClock.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/store/Store.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UiComponents.h"
#include "engine/world/WorldBuilder.h"

#include <SDL2/SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace vx {

// The quality level lives beside the store, in the player's one data folder.
// Earlier builds kept it in SDL's preference folder ("Vornex/Vornex"): a level
// found only there is carried over, so the player's choice is not lost.
std::filesystem::path DefaultQualityFile() {
  namespace fs = std::filesystem;
  const fs::path file = Store::DataFolder() / "quality.txt";
  const fs::path earlier = Store::DataFolder().parent_path() / "Vornex" / "Vornex" / "quality.txt";
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);  // the level is written beside and renamed into place
  if (fs::exists(fs::symlink_status(file, ec)) || !fs::exists(earlier, ec)) return file;
  std::string why;
  if (const auto level = ReadRegularFile(earlier, 4096, &why); level) why = WriteFileAtomically(file, *level);
  if (!why.empty()) LogError("cannot carry the quality level over from {}: {}", earlier.string(), why);
  return file;
}

namespace {

// One running game: its window, world and clocks. Each Step plays one displayed frame.
struct Session {
  PlayerOptions options;
  std::unique_ptr<GlContext> window;
  std::unique_ptr<World> world;
  std::unique_ptr<CanvasRenderer> canvases;
  std::unique_ptr<WindowEvents> events;
  QueuedInput* queued = nullptr;
  uint64_t steps = 0;
  // Caps stalls (a dragged window, a breakpoint) and keeps the line on the beat.
  WindowClock clock;

  // False when the game is over: the window closed, the step limit reached, or a quit asked for.
  bool Step() {
    if (options.frameLimit != 0 && steps >= options.frameLimit) return false;
    AudioSource* song = options.song ? options.song(*world) : nullptr;
    const bool playing = song && song->IsPlaying();
    // Read every frame: an offset calibrated on the settings screen steers from the next frame on.
    clock.SetAudioOffset(AudioOffset::Of(*world).Seconds());
    const FrameSteps frame = clock.BeginFrame(clock.WallNow(), playing, playing ? song->Time() : 0.0);
    if (!events->Pump()) return false;
    if (auto* application = world->Get<Application>()) application->SetFocused(events->Focused());
    auto* application = world->Get<Application>();
    for (uint64_t i = 0; i < frame.steps && !(application && application->QuitRequested()); ++i, ++steps)
      world->Frame(frame.delta);
    // The listener hears from the main camera, as it stands when the frame is drawn.
    if (auto* audio = world->Get<Audio>())
      if (Camera* camera = Camera::Main(*world))
        audio->SetListenerPose(camera->GetTransform().Position(), camera->GetTransform().Rotation());
    world->Draw();  // the swap waits for the display
    return !(application && application->QuitRequested());
  }

  ~Session() {
    // Scene objects go before the renderer (and its GL context) they may hold resources in.
    if (world) world->DestroyLoadedScene();
    world.reset();
  }
};

// Null (having logged why) when the window, the renderer or the scene cannot be had.
std::unique_ptr<Session> StartSession(const PlayerOptions& options, const LoadSceneFn& loadScene) {
  if (!loadScene) {
    LogError("cannot play: no scene loader is wired into this build");
    return nullptr;
  }
  auto session = std::make_unique<Session>();
  session->options = options;
  session->window = GlContext::CreateWindowed(options.title, options.width, options.height);
  if (!session->window) return nullptr;
  RegisterRenderComponents();
  RegisterUiComponents();

  session->world = std::make_unique<World>();
  World& world = *session->world;
  WorldSetup setup;
  setup.purpose = WorldPurpose::Window;
  auto source = std::make_unique<QueuedInput>();
  session->queued = source.get();
  setup.input = std::move(source);
  setup.window = session->window.get();
  setup.qualityFile = options.qualityFile.empty() ? DefaultQualityFile() : options.qualityFile;
  setup.firstQualityLevel = options.firstQualityLevel;
  try {
    if (options.plan) options.plan(setup);
    BuildWorld(world, std::move(setup));
  } catch (const std::exception& e) {
    LogError("{}", e.what());
    return nullptr;
  }
  session->canvases = std::make_unique<CanvasRenderer>();
  world.Require<Renderer>().AddOverlay(*session->canvases);
  if (!loadScene(world, options.scene)) return nullptr;

  session->events = std::make_unique<WindowEvents>(*session->window);
  session->events->SetInput(session->queued);
  Session& running = *session;
  session->events->SetStamp(
      [&running](uint32_t ticks) { return running.clock.StampOf(running.clock.WallOfEvent(ticks)); });
  return session;
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// The browser owns the frame loop: it calls back once per display frame
// (requestAnimationFrame), and PlayInWindow never returns to its caller.
int PlayInWindow(const PlayerOptions& options, const LoadSceneFn& loadScene) {
  static std::unique_ptr<Session> session;
  session = StartSession(options, loadScene);
  if (!session) return 1;
  emscripten_set_main_loop_arg(
      [](void*) {
        if (session && !session->Step()) {
          session.reset();
          emscripten_cancel_main_loop();
        }
      },
      nullptr, 0, true);
  return 0;
}
#else
int PlayInWindow(const PlayerOptions& options, const LoadSceneFn& loadScene) {
  std::unique_ptr<Session> session = StartSession(options, loadScene);
  if (!session) return 1;
  while (session->Step()) {
  }
  return 0;
}
#endif

}  // namespace vx
