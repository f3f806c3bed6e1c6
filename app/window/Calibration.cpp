/*
 * Measures how late the player hears the song: plays a click track in a window, notes the song
 * time of each tap and stores the offset worked out from them. Each pass of the loop queues SDL
 * events as input, steps the SongClock from the track's position, runs and draws one world frame,
 * then reads the tap from that frame's Input. Once there are enough taps or the track has ended,
 * the result is measured a single time and shown briefly before the window closes.
 */
#include "app/window/Calibration.h"

#include "app/commands/ArgumentChecks.h"

#include "app/run/ContentLocation.h"
#include "app/window/MessageOverlay.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SongClock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Language.h"
#include "engine/ui/UiComponents.h"
#include "engine/world/WorldBuilder.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace vx::app {

namespace fs = std::filesystem;

// Returns 1 when the window or the world cannot be made, and 0 otherwise, even if the player quits
// early or the taps give no offset.
int Calibrate(const CalibrateOptions& options) {
  std::unique_ptr<GlContext> window = GlContext::CreateWindowed("Vornex: calibration", 1280, 720);
  if (!window) return 1;
  RegisterRenderComponents();
  RegisterUiComponents();
  // The player's language, as the game shows it (its texts here are written in English).
  const Language language(FindContentFolder() / "strings", Store::DataFolder() / "language.txt",
                          Language::SystemLocale());
  const fs::path file = options.file.empty() ? Store::DataFolder() / kAudioOffsetFile : options.file;
  TapCalibration calibration({options.taps, options.bpm});

  // Declared after `window`, so it is destroyed first, while the window it was built on still
  // exists.
  World world;
  auto source = std::make_unique<QueuedInput>();
  // Taken before `source` is moved into the setup. Moving the pointer leaves the object in place,
  // so the loop can go on feeding events through this reference.
  QueuedInput& queued = *source;
  WorldSetup setup;
  setup.purpose = WorldPurpose::Calibration;
  setup.input = std::move(source);
  setup.window = window.get();
  setup.audioOffsetFile = file;
  try {
    BuildWorld(world, std::move(setup));
  } catch (const std::exception& e) {
    LogError("{}", e.what());
    return 1;
  }
  MessageOverlay message;
  world.Require<Renderer>().AddOverlay(message);
  auto& audio = world.Require<Audio>();
  auto* camera = world.CreateObject("Camera")->AddComponent<Camera>();
  camera->clearFlags = ClearMode::SolidColor;
  camera->backgroundColor = {0.08f, 0.09f, 0.14f, 1.0f};
  AudioClip clicks("calibration clicks", calibration.Clicks());
  auto* track = world.CreateObject("Click track")->AddComponent<AudioSource>();
  track->Clip = &clicks;
  if (audio.IsSilent())
    std::fprintf(stderr, "vornex calibrate: no sound device: the clicks cannot be heard, so nothing is measured\n");

  // Tap times are the game's song time in the frame the tap is read, as the
  // game itself sees a press: exactly what a level's turns are timed by.
  SongClock clock;
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t last = SDL_GetPerformanceCounter();
  bool started = false, done = false;
  double shownUntil = 0.0, wallTime = 0.0;
  for (uint64_t frame = 0; options.frameLimit == 0 || frame < options.frameLimit; ++frame) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) open = false;
      // A held key sends repeated key-down events; skipping them makes one hold one tap.
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_SPACE) queued.KeyDown(Key::Space);
      if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_SPACE) queued.KeyUp(Key::Space);
      // SDL also reports a touch as a mouse press with the id SDL_TOUCH_MOUSEID. Leaving those out
      // keeps one touch from being queued twice. The position is a fixed {0, 0}, as only the press
      // itself is used.
      if ((e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) || e.type == SDL_FINGERDOWN)
        queued.PointerDown({0, 0});
      if ((e.type == SDL_MOUSEBUTTONUP && e.button.which != SDL_TOUCH_MOUSEID) || e.type == SDL_FINGERUP)
        queued.PointerUp({0, 0});
    }
    // Quitting leaves before any measuring, so the taps made so far are dropped and no offset is
    // written.
    if (!open) break;
    const uint64_t now = SDL_GetPerformanceCounter();
    // The first frame has no earlier frame to measure from, so it counts as 1/60 s.
    const double wall = frame == 0 ? 1.0 / 60.0 : static_cast<double>(now - last) / ticksPerSecond;
    last = now;
    wallTime += wall;
    if (!started) {
      track->Play();
      started = true;
    }
    const bool playing = track->IsPlaying();
    const double dt = clock.Step(wall, playing, playing ? track->Time() : 0.0);
    // The click track's own world: a frame a step, its taps read as the frame sees them.
    world.Frame(static_cast<float>(dt));
    world.Draw();
    const Input& input = world.Require<Input>();
    // Taps are ignored until the clock has locked. Pointer and space pressed in the same frame
    // make one tap.
    if (!done && clock.Locked() && (input.PointerPressed() || input.KeyPressed(Key::Space)))
      calibration.Tap(clock.GameSongTime());
    // A stopped track counts as ended only from frame 3 on, so one not yet reported as playing in
    // frames 0 to 2 does not finish the measurement at once.
    if (!done && (calibration.Enough() || (started && !playing && frame > 2))) {
      done = true;
      const TapCalibration::Result result = calibration.Measure();
      if (!result.offset) {
        std::fprintf(stderr, "vornex calibrate: %s; nothing was kept\n",
                     TapCalibration::Explain(Language(), result).c_str());
        message.Show(TapCalibration::Explain(language, result), false);
      } else if (!AudioOffset::Of(world).Set(*result.offset)) {
        message.Show(language.Shown(TapCalibration::kNotKept), false);  // the write's error line says why
      } else {
        // The offset is in seconds: 0.042 prints as 42.0 ms.
        std::printf("Audio offset: %.1f ms (kept in %s)\n", *result.offset * 1000.0, file.string().c_str());
        message.Show(TapCalibration::Explain(language, result), false);
      }
      // Timed by the wall clock, as the track stops here: a result at 20.0 s stays up until the
      // first frame at or past 22.5 s.
      shownUntil = wallTime + 2.5;
      track->Stop();
    } else if (!done) {
      message.Show(calibration.Prompt(language, clock.GameSongTime()), false);
    }
    if (done && wallTime >= shownUntil) break;
  }
  // `clicks` is declared after `world` and so is destroyed before it; the scene is taken down here
  // while the clip the track points to still exists.
  world.DestroyLoadedScene();
  return 0;
}

void AddCalibrateCommand(CLI::App& cli) {
  // Shared with the callback, which keeps the fields the options write to alive after this
  // function returns.
  auto options = std::make_shared<CalibrateOptions>();
  CLI::App* cmd =
      cli.add_subcommand("calibrate", "Measure how late the song is heard: tap along with a click track in a window");
  cmd->add_option("--taps", options->taps, "Beats to tap along to")->check(WholeNumber(4, 64));
  cmd->add_option("--frames", options->frameLimit, "Stop after this many frames")->check(WholeNumber());
  cmd->add_option("--file", options->file, "Keep the offset here (default: the user's data folder)")
      ->check(OutputFile());
  cmd->callback([options] {
    const int status = Calibrate(*options);
    // Carries the status out of the command-line parse as the exit code.
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

}  // namespace vx::app
