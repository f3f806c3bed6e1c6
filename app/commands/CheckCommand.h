// `vornex check LEVEL...`: loads each level, lints it (app/LevelCheck.h) and,
// when it has guide markers, plays it by them and says whether it wins.
// docs/runner.md and docs/first-level.md.
#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace vx {
struct WorldSetup;
}

namespace vx::app {

// `plan` gives the game's part of each run's world, as for `vornex run`.
void AddCheckCommand(CLI::App& cli, std::function<void(WorldSetup&)> plan);

}  // namespace vx::app
