// The headless runner, `vornex run SCENE`: plays a scene in fixed steps of game time
// with scripted input and writes a JSON report of the run (docs/runner.md).
// Depends on engine/world (its world is built by vx::BuildWorld), engine/scene,
// engine/input and engine/store. Knows nothing of the game: the program fills
// in its part of the world (RunOptions::plan).
#pragma once

#include "engine/core/StepClock.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vx {
class World;
struct FieldOverride;
struct WorldSetup;
}  // namespace vx

namespace vx::app {
class InputScript;
struct RunOptions;
}  // namespace vx::app

namespace vx::app {

// What `--record-guides OUT` needs from the program that knows the game.
struct GuideRecorder {
  // Once the scene has loaded, before the first frame: switches recording on. Throws RunError.
  std::function<void(World&)> arm;
  // After the last frame: writes `out`, the scene file `scene` with a marker for each
  // turn the run made, and returns how many. Throws RunError.
  std::function<size_t(const World&, const std::filesystem::path& scene, const std::filesystem::path& out)> write;
};

// What `--from SECONDS` needs from the program that knows the game (app/run/RunFrom.h).
struct RunStart {
  // Readies the run's plan: the taps that launch the platform and start a
  // run, added to its input, and the overrides that make the level play itself. Throws RunError.
  std::function<void(InputScript&, std::vector<FieldOverride>&, const std::filesystem::path& content)> prepare;
  // Once the scene has loaded: plays the level by itself, frames of
  // `frameSeconds`, until its song reaches `seconds`, then hands the line
  // over; says where the line was put. Throws RunError(1) when the run ends first.
  std::function<nlohmann::json(World&, double seconds, float frameSeconds)> start;
};

// Drives a run by displayed frames in place of the runner's steps alone: the
// window's clock and events, a display imitated headless (--display-fps), or
// a recorded run played again (app/Replay.h). Each displayed frame runs the
// steps its feed asks for, then is drawn. The world is built and the report
// made as for any run, so a window run and its replay report the same things.
class FrameFeed {
 public:
  virtual ~FrameFeed() = default;
  // After the world is built, before the scene loads: may replace the world's
  // input source, or wrap the one the options' script made.
  virtual void Attach(World& world, const RunOptions& options) = 0;
  // Before each displayed frame: the steps it runs (perhaps none), or none to end the run.
  virtual std::optional<FrameSteps> NextFrame(World& world) = 0;
  // Around each step of the frame.
  virtual void StepBegins(World&, float /*delta*/) {}
  virtual void StepDone(World&) {}
  // After the frame's steps, before it is drawn.
  virtual void FrameDone(World& world) = 0;
  // After the report is made, with the world as the run left it.
  virtual void RunEnded(World& world, const nlohmann::json& report) = 0;
  // For the report: the displayed frames' rate asked for and their irregularity;
  // null where there are none (a replay plays steps alone).
  virtual nlohmann::json Describe() const;
};

struct RunOptions {
  std::string scene;                          // a build-list name or a scene file
  std::filesystem::path content = "content";  // holds build.json and every asset
  int fps = 60;                               // steps of game time per second (StepClock::kStepsPerSecond)
  std::optional<uint64_t> frames;             // step limit
  std::optional<double> seconds;              // or a time limit; default 10 s
  // An imitated display (--display-fps, --display-jitter, --display-stall):
  // displayed frames of their own rate, each running the steps its time
  // needs, the script's input arriving with them stamped with its moment.
  int displayFps = 0;        // 0: one step per frame, no display
  double displayJitter = 0;  // each frame's length varies by up to this many percent (seeded)
  std::string displayStall;  // LENGTH/EVERY in seconds: one frame that long every so often
  uint64_t seed = 0;
  std::optional<std::filesystem::path> store;  // default: a store of the run's own, thrown away
  std::optional<std::filesystem::path> inputScript;
  std::vector<std::string> taps, holds, keys, calls;  // input flags
  std::vector<std::string> overrides;                 // Type.Field=value
  std::vector<std::string> objects;                   // report these objects in full
  std::vector<std::string> fields;                    // report Object/Type.Field
  std::vector<std::string> trace;                     // per step: Object/Type.Field, Object/position, ...
  std::optional<std::filesystem::path> report;        // default: standard output
  std::string language;                               // the language texts show in; default: as the world has it
  bool progress = false;                              // a progress line on standard error
  std::vector<std::string> screenshots;               // WHEN:FILE.png, the frame drawn offscreen
  std::string screen;  // WxH: the screen a headless run lays out, hit-tests and draws on; default 1280x720
  // Draws the world and writes a PNG (the player's offscreen renderer); false when it could not.
  std::function<bool(World&, const std::filesystem::path&)> screenshot;
  std::optional<std::filesystem::path> recordGuides;  // --record-guides OUT
  GuideRecorder guideRecorder;                        // set by the program; empty: it cannot record
  std::optional<double> from;                         // --from SECONDS: start the run at this moment of the song
  RunStart runStart;                                  // set by the program; empty: it cannot start later
  // The program's part of the run's world, filled into its setup before it is
  // built: the game's asset loaders, the interface's screen; for a window run
  // its purpose and window. The runner has filled in the content, the store,
  // the scripted input and whether it takes screenshots.
  std::function<void(WorldSetup&)> plan;
  // After the world is built, before the scene loads (a renderer's overlays, a test's loader).
  std::function<void(World&)> setup;
  // Loads the run's scene in place of `scene`, once the world is built: a
  // scene made in memory (a level built from a song). Throws RunError.
  std::function<void(World&)> loadScene;
  // Called after the last frame, before the report is made (the capture
  // command reads the world here).
  std::function<void(World&)> finish;
  // Frame deltas and input from elsewhere (a window, a replay); without a
  // frame or time limit, the feed decides when the run ends.
  std::shared_ptr<FrameFeed> feed;
  std::string command = "run";  // names the command in error messages
  bool echoErrors = false;      // error-log lines go to standard error as well as the report
  bool printReport = true;      // without --report, the report goes to standard output
};

// Bad arguments (exit status 2) or a scene that cannot be loaded (1).
struct RunError : std::runtime_error {
  RunError(int exitStatus, const std::string& message) : std::runtime_error(message), status(exitStatus) {}
  int status;
};

// Runs the scene and returns the report. Throws RunError.
nlohmann::json RunHeadless(const RunOptions& options);

// Runs, writes the report and returns the exit status; errors go to stderr.
int RunAndReport(const RunOptions& options);

// Adds the `run` subcommand to the program's command line. `plan` is passed
// to every run (see RunOptions::plan).
// `useReplay` readies the options to play a replay file (`--replay FILE`,
// offered when it is given); it throws RunError. `addSceneSources` adds the
// program's other ways to name the scene to the subcommand (each sets
// RunOptions::loadScene when it is given).
void AddRunCommand(CLI::App& cli, std::function<void(WorldSetup&)> plan = {},
                   std::function<bool(World&, const std::filesystem::path&)> screenshot = {},
                   GuideRecorder guideRecorder = {},
                   std::function<void(RunOptions&, const std::filesystem::path&)> useReplay = {},
                   RunStart runStart = {},
                   std::function<void(CLI::App& run, RunOptions& options)> addSceneSources = {});

}  // namespace vx::app
