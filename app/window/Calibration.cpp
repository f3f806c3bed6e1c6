#include "app/window/Calibration.h"

#include "app/commands/ArgumentChecks.h"

#include "app/run/ContentLocation.h"
#include "app/window/MessageOverlay.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SongClock.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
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

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <system_error>

namespace vx::app {

namespace fs = std::filesystem;

namespace {
// The file holds one number; anything much longer is not an offset file.
constexpr size_t kMaxAudioOffsetFileBytes = 4096;
}  // namespace

std::optional<double> ReadAudioOffset(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
  std::string why;
  const std::optional<std::string> text = ReadRegularFile(file, kMaxAudioOffsetFileBytes, &why);
  if (!text) {
    LogError("cannot read the audio offset file {}: {}; using none", file.string(), why);
    return std::nullopt;
  }
  double ms = 0.0;
  std::istringstream in(*text);
  if (!(in >> ms) || !std::isfinite(ms) || std::abs(ms) > kMaxAudioOffset * 1000.0) {
    LogError("audio offset file {} does not hold an offset in milliseconds (-{} to {}); using none", file.string(),
             kMaxAudioOffset * 1000.0, kMaxAudioOffset * 1000.0);
    return std::nullopt;
  }
  return ms / 1000.0;
}

bool WriteAudioOffset(const fs::path& file, double seconds) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (const std::string why = WriteFileAtomically(file, fmt::format("{:.1f}\n", seconds * 1000.0)); !why.empty()) {
    LogError("cannot write the audio offset file {}: {}", file.string(), why);
    return false;
  }
  return true;
}

std::optional<double> MedianTapOffset(const std::vector<double>& taps, double firstBeat, double period,
                                      size_t minimumTaps) {
  if (!(period > 0.0)) return std::nullopt;
  std::vector<double> offsets;
  for (const double t : taps) {
    if (!std::isfinite(t) || t < firstBeat - period / 2) continue;
    const double beat = firstBeat + std::round((t - firstBeat) / period) * period;
    offsets.push_back(t - beat);
  }
  if (offsets.empty() || offsets.size() < minimumTaps) return std::nullopt;
  std::sort(offsets.begin(), offsets.end());
  const size_t n = offsets.size();
  return n % 2 ? offsets[n / 2] : (offsets[n / 2 - 1] + offsets[n / 2]) / 2;
}

ClipSamples ClickTrack(int beats, double period, double firstBeat, int sampleRate) {
  ClipSamples clip;
  clip.sampleRate = sampleRate;
  clip.channels = 1;
  const double length = firstBeat + period * std::max(beats, 0) + 0.5;
  clip.pcm.assign(static_cast<size_t>(length * sampleRate), 0);
  const auto clickFrames = static_cast<size_t>(0.03 * sampleRate);
  for (int b = 0; b < beats; ++b) {
    const double hz = b % 4 == 0 ? 1760.0 : 880.0;
    const auto start = static_cast<size_t>(std::llround((firstBeat + b * period) * sampleRate));
    // A sharp onset, so the beat is its first sample, then a short decay.
    for (size_t i = 0; i < clickFrames && start + i < clip.pcm.size(); ++i) {
      const double t = static_cast<double>(i) / sampleRate;
      const double v = std::sin(2.0 * std::numbers::pi * hz * t) * std::exp(-t * 120.0);
      clip.pcm[start + i] = static_cast<int16_t>(v * 26000.0);
    }
  }
  return clip;
}

int Calibrate(const CalibrateOptions& options) {
  std::unique_ptr<GlContext> window = GlContext::CreateWindowed("Vornex: calibration", 1280, 720);
  if (!window) return 1;
  RegisterRenderComponents();
  RegisterUiComponents();
  // The player's language, as the game shows it (its texts here are written in English).
  const Language language(FindContentFolder() / "strings", Store::DataFolder() / "language.txt",
                          Language::SystemLocale());
  const fs::path file = options.file.empty() ? Store::DataFolder() / kAudioOffsetFile : options.file;
  const double period = 60.0 / std::clamp(options.bpm, 30.0, 300.0);
  const int countIn = 4;
  const double firstBeat = 1.0;
  const int beats = countIn + std::max(options.taps, 1);

  World world;
  auto source = std::make_unique<QueuedInput>();
  QueuedInput& queued = *source;
  WorldSetup setup;
  setup.purpose = WorldPurpose::Calibration;
  setup.input = std::move(source);
  setup.window = window.get();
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
  AudioClip clicks("calibration clicks", ClickTrack(beats, period, firstBeat));
  auto* track = world.CreateObject("Click track")->AddComponent<AudioSource>();
  track->Clip = &clicks;
  if (audio.IsSilent())
    std::fprintf(stderr, "vornex calibrate: no sound device: the clicks cannot be heard, so nothing is measured\n");

  // Tap times are the game's song time in the frame the tap is read, as the
  // game itself sees a press: exactly what a level's turns are timed by.
  SongClock clock;
  std::vector<double> taps;
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t last = SDL_GetPerformanceCounter();
  std::optional<double> result;
  bool started = false, done = false;
  double shownUntil = 0.0, wallTime = 0.0;
  for (uint64_t frame = 0; options.frameLimit == 0 || frame < options.frameLimit; ++frame) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) open = false;
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_SPACE) queued.KeyDown(Key::Space);
      if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_SPACE) queued.KeyUp(Key::Space);
      if ((e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) || e.type == SDL_FINGERDOWN)
        queued.PointerDown({0, 0});
      if ((e.type == SDL_MOUSEBUTTONUP && e.button.which != SDL_TOUCH_MOUSEID) || e.type == SDL_FINGERUP)
        queued.PointerUp({0, 0});
    }
    if (!open) break;
    const uint64_t now = SDL_GetPerformanceCounter();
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
    if (!done && clock.Locked() && (input.PointerPressed() || input.KeyPressed(Key::Space)) &&
        clock.GameSongTime() >= firstBeat + (countIn - 0.5) * period)
      taps.push_back(clock.GameSongTime());
    const int tapped = static_cast<int>(taps.size());
    if (!done && (tapped >= options.taps || (started && !playing && frame > 2))) {
      done = true;
      result = MedianTapOffset(taps, firstBeat + countIn * period, period, static_cast<size_t>(options.taps / 2));
      if (result && std::abs(*result) <= kMaxAudioOffset && WriteAudioOffset(file, *result)) {
        const std::string line = fmt::format("Audio offset: {:.1f} ms (kept in {})", *result * 1000.0, file.string());
        std::printf("%s\n", line.c_str());
        message.Show(language.Format("Audio offset: {:.1f} ms", *result * 1000.0), false);
      } else {
        std::fprintf(stderr, "vornex calibrate: the taps did not follow the beat; nothing was kept\n");
        message.Show(language.Shown("The taps did not follow the beat. Try again."), false);
        result.reset();
      }
      shownUntil = wallTime + 2.5;
      track->Stop();
    } else if (!done) {
      message.Show(clock.GameSongTime() < firstBeat + (countIn - 0.5) * period
                       ? language.Shown("Listen to the clicks, then tap along (space, click or touch)")
                       : language.Format("Tap along with the clicks: {} of {}", tapped, options.taps),
                   false);
    }
    if (done && wallTime >= shownUntil) break;
  }
  world.DestroyLoadedScene();
  return 0;
}

void AddCalibrateCommand(CLI::App& cli) {
  auto options = std::make_shared<CalibrateOptions>();
  CLI::App* cmd =
      cli.add_subcommand("calibrate", "Measure how late the song is heard: tap along with a click track in a window");
  cmd->add_option("--taps", options->taps, "Beats to tap along to")->check(WholeNumber(4, 64));
  cmd->add_option("--frames", options->frameLimit, "Stop after this many frames")->check(WholeNumber());
  cmd->add_option("--file", options->file, "Keep the offset here (default: the user's data folder)")
      ->check(OutputFile());
  cmd->callback([options] {
    const int status = Calibrate(*options);
    if (status != 0) throw CLI::RuntimeError(status);
  });
}

}  // namespace vx::app
