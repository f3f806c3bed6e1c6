// `vornex run --song FILE [--style S] [--density D] [--theme T] [--seed N]`:
// the level of a song, built in memory as the game's menu builds it, played
// like any scene (docs/your-song.md).
#pragma once

namespace CLI {
class App;
}

namespace vx {
class World;
}

namespace vx::app {

struct RunOptions;

// Adds --song and its options to the run subcommand (AddRunCommand's addSceneSources).
void AddSongOptions(CLI::App& run, RunOptions& options);

}  // namespace vx::app
