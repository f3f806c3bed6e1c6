// The headless runner, `vornex run SCENE`: plays a scene at a fixed frame
// rate with scripted input and writes a JSON report of the run (docs/runner.md).
// Depends on engine/scene, engine/input and engine/store.
// Draws nothing and plays no sound by itself: modules that do are added to
// the runner's world through the setup hook.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vx {
class World;
}

namespace vx::app {

// What `--record-guides OUT` needs from the program that knows the game.
struct GuideRecorder {
  // Once the scene has loaded, before the first frame: switches recording on. Throws RunError.
  std::function<void(World&)> arm;
  // After the last frame: writes `out`, the scene file `scene` with a marker for each
  // turn the run made, and returns how many. Throws RunError.
  std::function<size_t(const World&, const std::filesystem::path& scene, const std::filesystem::path& out)> write;
};

struct RunOptions {
  std::string scene;                          // a build-list name or a scene file
  std::filesystem::path content = "content";  // holds build.json and every asset
  int fps = 60;
  std::optional<uint64_t> frames;  // frame limit
  std::optional<double> seconds;   // or a time limit; default 10 s
  uint64_t seed = 0;
  std::optional<std::filesystem::path> store;  // default: a store of the run's own, thrown away
  std::optional<std::filesystem::path> inputScript;
  std::vector<std::string> taps, holds, keys, calls;  // input flags
  std::vector<std::string> overrides;                 // Type.Field=value
  std::vector<std::string> objects;                   // report these objects in full
  std::vector<std::string> fields;                    // report Object/Type.Field
  std::vector<std::string> trace;                     // per frame: Object/Type.Field, Object/position, ...
  std::optional<std::filesystem::path> report;        // default: standard output
  bool progress = false;                              // a progress line on standard error
  std::vector<std::string> screenshots;               // WHEN:FILE.png, the frame drawn offscreen
  // Draws the world and writes a PNG (the player's offscreen renderer); false when it could not.
  std::function<bool(World&, const std::filesystem::path&)> screenshot;
  std::optional<std::filesystem::path> recordGuides;  // --record-guides OUT
  GuideRecorder guideRecorder;                        // set by the program; empty: it cannot record
  // Adds the modules of the game to the world (physics, rendering, asset
  // loaders) before the scene loads.
  std::function<void(World&)> setup;
  // Called after the last frame, before the report is made (the capture
  // command reads the world here).
  std::function<void(World&)> finish;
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

// Adds the `run` subcommand to the program's command line. `setup` is passed
// to every run (see RunOptions::setup).
void AddRunCommand(CLI::App& cli, std::function<void(World&)> setup = {},
                   std::function<bool(World&, const std::filesystem::path&)> screenshot = {},
                   GuideRecorder guideRecorder = {});

}  // namespace vx::app
