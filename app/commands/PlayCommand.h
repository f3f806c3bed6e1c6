// `vornex play [SCENE]` (and `vornex` with no command): plays in a window,
// kept as a replay, live reloaded with --watch; without a display, plays the
// first level headless in autoplay and prints the run's report.
#pragma once

namespace CLI {
class App;
}

namespace vx::app {

// Adds `play`, which is also what the program does when no command is given.
void AddPlayCommand(CLI::App& cli);

}  // namespace vx::app
