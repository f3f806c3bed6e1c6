#include "app/window/WindowRun.h"

#include "app/window/MessageOverlay.h"
#include "app/window/Replay.h"
#include "app/window/WindowEvents.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioOffset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SongClock.h"
#include "engine/audio/WindowClock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/store/Store.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UiComponents.h"
#include "engine/world/WorldBuilder.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <random>
#include <string_view>

namespace vx {

namespace {

// The files of a live-reloaded scene, looked at four times a second.
class FileWatch {
 public:
  struct Stamp {
    std::filesystem::file_time_type time{};
    uintmax_t size = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };
  // Files watched before keep the stamp they were last seen with, so an edit
  // made while a reload was loading is still seen as one.
  void Watch(std::vector<std::filesystem::path> files) {
    std::vector<Stamp> stamps;
    for (const auto& f : files) {
      const auto known = std::find(files_.begin(), files_.end(), f);
      stamps.push_back(known == files_.end() ? StampOf(f) : stamps_[static_cast<size_t>(known - files_.begin())]);
    }
    files_ = std::move(files);
    stamps_ = std::move(stamps);
  }
  // True once when a file has changed since the last look.
  bool Changed() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return false;
    next_ = now + std::chrono::milliseconds(250);
    bool changed = false;
    for (size_t i = 0; i < files_.size(); ++i) {
      const Stamp s = StampOf(files_[i]);
      if (!(s == stamps_[i])) {
        stamps_[i] = s;
        changed = true;
      }
    }
    return changed;
  }

 private:
  static Stamp StampOf(const std::filesystem::path& f) {
    std::error_code ec;
    Stamp s;
    s.time = std::filesystem::last_write_time(f, ec);
    if (ec) return {};
    s.size = std::filesystem::file_size(f, ec);
    s.exists = !ec;
    return s;
  }
  std::vector<std::filesystem::path> files_;
  std::vector<Stamp> stamps_;
  std::chrono::steady_clock::time_point next_{};
};

// How far the song's position and game time walk apart while the song plays
// (--drift, docs/audio.md): the offset (reading minus the game's song time)
// averaged over each second, from the third second on, steered and by the
// wall clock alone (each frame capped as the player caps it).
class SongDrift {
 public:
  void Frame(double wall, bool locked, double reading, double steered) {
    if (!locked) {
      since_ = -1.0;
      return;
    }
    if (since_ < 0.0) {
      since_ = 0.0;
      raw_ = steered;
      seconds_.clear();
      return;
    }
    since_ += wall;
    raw_ += std::min(wall, SongClock::kMaxDelta);
    const auto second = static_cast<size_t>(since_);
    if (seconds_.size() <= second) seconds_.resize(second + 1);
    Second& s = seconds_[second];
    s.steered += reading - steered;
    s.raw += reading - raw_;
    ++s.frames;
  }
  void Print() const {
    if (seconds_.size() < 5) {
      std::fprintf(stderr, "vornex play: drift: the song played for less than 5 s\n");
      return;
    }
    const Second& first = seconds_[2];
    const Second& last = seconds_[seconds_.size() - 2];  // the last whole second
    auto mean = [](double sum, int n) { return n ? sum / n * 1000.0 : 0.0; };
    std::fprintf(stderr,
                 "vornex play: drift over %zu s of song: steered %+.2f ms (%+.2f ms at 2 s, %+.2f ms at the end), "
                 "wall clock alone %+.2f ms\n",
                 seconds_.size() - 4, mean(last.steered, last.frames) - mean(first.steered, first.frames),
                 mean(first.steered, first.frames), mean(last.steered, last.frames),
                 mean(last.raw, last.frames) - mean(first.raw, first.frames));
  }

 private:
  struct Second {
    double steered = 0.0, raw = 0.0;
    int frames = 0;
  };
  double since_ = -1.0;  // seconds since the song was locked onto; < 0 while it is not
  double raw_ = 0.0;     // the song position by the wall clock alone
  std::vector<Second> seconds_;
};

// The window's side of a run: times each displayed frame on the wall clock,
// turns it into steps steered to the song (WindowClock), feeds window events
// into Input stamped with their moment, records the run and draws each frame.
class WindowFeed final : public app::FrameFeed {
 public:
  WindowFeed(GlContext& window, const WindowRunOptions& options, MessageOverlay& messages, FileWatch* watch,
             bool reloaded, int stepsPerSecond)
      : options_(options),
        messages_(messages),
        watch_(watch),
        events_(window),
        clock_(stepsPerSecond),
        reloaded_(reloaded) {
    events_.SetStamp([this](uint32_t ticks) { return clock_.StampOf(clock_.WallOfEvent(ticks)); });
    // SDL's offscreen driver draws without a display, so nothing paces the swap.
    const char* driver = SDL_GetCurrentVideoDriver();
    pace_ = options.displayFps != 0 ? options.displayFps : driver && std::string_view(driver) == "offscreen" ? 60 : 0;
  }

  bool ReloadWanted() const { return reload_; }

  void Attach(World& world, const app::RunOptions& run) override {
    run_ = &run;
    // A script plays the run in place of the player's hands (tests); the window's events are then dropped.
    if (!run.inputScript && run.taps.empty() && run.holds.empty() && run.keys.empty()) {
      auto queued = std::make_unique<QueuedInput>();
      events_.SetInput(queued.get());
      world.Require<Input>().SetSource(std::move(queued));
    }
    recorder_.Attach(world, run);
  }

  std::optional<FrameSteps> NextFrame(World& world) override {
    if (reloaded_ && frames_ == 0) std::fprintf(stderr, "vornex play: reloaded %s\n", run_->scene.c_str());
    if (watch_ && watch_->Changed()) {
      const std::string error = options_.tryScene ? options_.tryScene(*run_) : std::string();
      if (error.empty()) {
        reload_ = true;
        messages_.Show("");
        return std::nullopt;
      }
      // The edit is refused; the last good scene plays on.
      std::fprintf(stderr, "vornex play: not reloaded: %s\n", error.c_str());
      messages_.Show("not reloaded: " + error);
    }
    if (pace_ != 0) Pace();
    AudioSource* song = options_.player.song ? options_.player.song(world) : nullptr;
    const bool playing = song && song->IsPlaying();
    const double reading = playing ? song->Time() : 0.0;
    // Read every frame: an offset calibrated on the settings screen steers from the next frame on.
    clock_.SetAudioOffset(AudioOffset::Of(world).Seconds());
    const FrameSteps frame = clock_.BeginFrame(clock_.WallNow(), playing, reading);
    if (options_.measureDrift)
      drift_.Frame(clock_.LastWallDelta(), playing && clock_.Song().Locked(), reading, clock_.Song().GameSongTime());
    // After the clock: an event is stamped against the frame it came in.
    if (!events_.Pump()) return std::nullopt;
    if (auto* application = world.Get<Application>()) application->SetFocused(events_.Focused());
    for (const std::string& file : events_.TakeDroppedFiles())
      if (options_.dropped) options_.dropped(world, file);
    return frame;
  }

  void StepBegins(World& world, float delta) override { recorder_.BeginFrame(world, delta); }
  void StepDone(World&) override { recorder_.EndFrame(); }

  void FrameDone(World& world) override {
    ++frames_;
    // The listener hears from the main camera, as it stands when the frame is drawn.
    if (auto* audio = world.Get<Audio>())
      if (Camera* camera = Camera::Main(world))
        audio->SetListenerPose(camera->GetTransform().Position(), camera->GetTransform().Rotation());
  }

  void RunEnded(World&, const nlohmann::json&) override {
    if (options_.measureDrift) drift_.Print();
    if (options_.keptReplays == 0) return;
    const std::filesystem::path folder =
        options_.replayFolder.empty() ? Store::DataFolder() / "replays" : options_.replayFolder;
    app::KeepReplay(recorder_.Recording(), folder, options_.keptReplays);
  }

  nlohmann::json Describe() const override { return {{"fps", pace_ != 0 ? nlohmann::json(pace_) : nullptr}}; }

 private:
  // Holds the loop to `pace_` frames a second. SDL 2 stamps an event when it
  // takes it from the system, so events are taken all through the wait: their
  // stamps stay within a millisecond of the press.
  void Pace() {
    const double due = lastPaced_ + 1.0 / pace_;
    for (double now = clock_.WallNow(); now < due; now = clock_.WallNow()) {
      SDL_PumpEvents();
      if (due - now > 0.002) SDL_Delay(1);
    }
    // Frames keep to the rate on average; one far late (a stall) does not make the next ones early.
    const double now = clock_.WallNow();
    lastPaced_ = now - due > 1.0 / pace_ ? now : due;
  }

  const WindowRunOptions& options_;
  MessageOverlay& messages_;
  FileWatch* watch_;
  WindowEvents events_;
  app::ReplayRecorder recorder_;
  const app::RunOptions* run_ = nullptr;
  // Caps stalls (a dragged window, a breakpoint) and keeps the line on the beat.
  WindowClock clock_;
  SongDrift drift_;
  uint64_t frames_ = 0;  // displayed
  int pace_ = 0;         // frames a second the loop is held to; 0: the display's swap paces it
  double lastPaced_ = 0.0;
  bool reloaded_;        // this run is a live reload's
  bool reload_ = false;  // the run ended for a reload
};

// The window's own picture of the last frame, as the runner's --screenshot takes it.
bool WindowScreenshot(World& world, const std::filesystem::path& png) {
  Renderer* renderer = world.Get<Renderer>();
  if (!renderer || renderer->Width() <= 0) {
    LogError("screenshot {}: nothing has been drawn yet", png.string());
    return false;
  }
  if (!WritePng(png, renderer->Width(), renderer->Height(), renderer->ReadPixels())) {
    LogError("screenshot {}: cannot write the file", png.string());
    return false;
  }
  return true;
}

// False when the window was closed meanwhile.
bool WaitForGoodEdit(FileWatch& watch, const WindowRunOptions& options, const app::RunOptions& run) {
  while (true) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return false;
    if (watch.Changed()) {
      const std::string error = options.tryScene ? options.tryScene(run) : std::string();
      if (error.empty()) return true;
      std::fprintf(stderr, "vornex play: not reloaded: %s\n", error.c_str());
    }
    SDL_Delay(50);
  }
}

}  // namespace

int PlayRunInWindow(const WindowRunOptions& options, app::RunOptions run) {
  std::unique_ptr<GlContext> window =
      GlContext::CreateWindowed(options.player.title, options.player.width, options.player.height);
  if (!window) return 1;
  RegisterRenderComponents();
  RegisterUiComponents();
  if (!run.seed) run.seed = std::random_device{}();
  run.command = "play";
  run.echoErrors = true;
  run.printReport = false;
  if (!run.screenshot) run.screenshot = WindowScreenshot;

  MessageOverlay messages;
  FileWatch watch;
  if (options.watch && options.watchedFiles) {
    const std::vector<std::filesystem::path> files = options.watchedFiles(run);
    watch.Watch(files);
    std::fprintf(stderr, "vornex play: watching %zu file(s) of %s for changes\n", files.size(), run.scene.c_str());
  }
  const std::function<void(WorldSetup&)> gamePlan = run.plan;
  const std::function<void(World&)> gameSetup = run.setup;
  bool reloading = false;
  while (true) {
    std::unique_ptr<CanvasRenderer> canvases;
    app::RunOptions segment = run;
    segment.plan = [&](WorldSetup& setup) {
      if (gamePlan) gamePlan(setup);
      setup.purpose = WorldPurpose::Window;
      setup.window = window.get();
      setup.qualityFile = options.player.qualityFile.empty() ? DefaultQualityFile() : options.player.qualityFile;
      // The language, the volumes and the audio offset are the player's choices too, kept beside the quality level.
      setup.languageFile = Store::DataFolder() / "language.txt";
      setup.volumeFile = Store::DataFolder() / "volume.txt";
      setup.audioOffsetFile = Store::DataFolder() / kAudioOffsetFile;
    };
    segment.setup = [&](World& world) {
      Renderer& renderer = world.Require<Renderer>();
      canvases = std::make_unique<CanvasRenderer>();
      renderer.AddOverlay(*canvases);
      renderer.AddOverlay(messages);
      if (gameSetup) gameSetup(world);
    };
    auto feed =
        std::make_shared<WindowFeed>(*window, options, messages, options.watch ? &watch : nullptr, reloading, run.fps);
    segment.feed = feed;
    const int status = app::RunAndReport(segment);
    if (status != 0 && reloading) {
      // The file changed again between its trial and its load (the error is
      // out already): wait, showing the last frame, for an edit that loads.
      if (!WaitForGoodEdit(watch, options, run)) return 0;
      continue;
    }
    if (status != 0 || !feed->ReloadWanted()) return status;
    reloading = true;
    // The scene's files may be others now (an asset added or dropped).
    if (options.watchedFiles) watch.Watch(options.watchedFiles(run));
  }
}

}  // namespace vx
