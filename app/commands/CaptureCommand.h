// `vornex capture SCENE CAPTURE...`: loads a scene, optionally plays it to a
// frame with scripted input, runs authoring captures on its components (a
// camera's look into a CameraChanger, the fog into a FogChanger, ...) and
// writes the scene file back with the captured fields changed and every other
// byte kept (docs/runner.md). Depends on the runner and game/Animations.
#pragma once

#include "app/run/Runner.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vx::app {

struct CaptureOptions {
  RunOptions run;                            // scene, content, frames (default 0), input; report and trace unused
  std::vector<std::string> captures;         // Object/Type.Capture, by menu name or the component's operation name
  std::optional<std::filesystem::path> out;  // default: the scene file itself
  bool dryRun = false;                       // print the changes, write nothing
};

// Prints each changed field to standard output and errors to standard error.
// Exit status: 0 done; 1 a capture reported an error (the others' changes are
// still written), or the scene or the output could not be read or written;
// 2 bad arguments (unknown type or capture, an object the file does not name
// exactly once).
int RunCaptures(const CaptureOptions& options);

// `plan` gives the game's part of the run's world, as for `vornex run`.
void AddCaptureCommand(CLI::App& cli, std::function<void(WorldSetup&)> plan);

}  // namespace vx::app
