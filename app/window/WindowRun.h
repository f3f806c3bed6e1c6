// The desktop's window runs (`vornex play`): the window player's loop driving
// a run of the runner (app/Runner.h), so a window run builds its world, loads
// its scene and reports as `vornex run` does. Each run is kept as a replay
// (app/Replay.h); with --watch the scene is reloaded as its files change.
#pragma once

#include "app/run/Runner.h"
#include "app/window/WindowPlayer.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vx {

struct WindowRunOptions {
  // The window's size and title, the quality file and the song; its scene and
  // frame limit are not used (the run's are).
  PlayerOptions player;
  std::filesystem::path replayFolder;  // where runs are kept as replays; empty: the user's data folder
  size_t keptReplays = 20;             // the newest this many stay; 0 keeps none
  bool measureDrift = false;           // print how far song and game time walked apart (docs/audio.md)
  // Holds the loop to this many displayed frames a second (a slow display);
  // 0: the display's own rate (60 under SDL's offscreen driver, which has none).
  int displayFps = 0;
  // Live reload (--watch): the files the scene of `run` is made of, and a
  // trial load of it away from the running world ("" when it loads, else the
  // one-line reason). Both come from the program, which knows scene files.
  bool watch = false;
  std::function<std::vector<std::filesystem::path>(const app::RunOptions& run)> watchedFiles;
  std::function<std::string(const app::RunOptions& run)> tryScene;
  // A file dropped on the window (a song to make a level of), before the frame it arrived in.
  std::function<void(World& world, const std::string& file)> dropped;
};

// Opens a window and plays `run` in it: the frame loop runs at the display's
// rate, each frame running the steps of game time (`run.fps` a second) its
// time needs, feeding mouse, touch and keys (or `run`'s input script) into the
// world's Input, and ends when the window is closed, the game quits or `run`'s
// frame or time limit is reached. `run.plan` gives the game's part of the
// world, which is built for a window. Returns the exit code: 0 when the run ended, 1 when the window
// or the scene could not be opened, 2 for bad arguments.
int PlayRunInWindow(const WindowRunOptions& options, app::RunOptions run);

}  // namespace vx
