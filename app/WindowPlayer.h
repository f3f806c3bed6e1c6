#pragma once

#include "app/Runner.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vx {

class AudioSource;
class World;

struct PlayerOptions {
  int width = 1280;  // initial window size; the window is resizable
  int height = 720;
  std::string title = "Vornex";
  std::filesystem::path qualityFile;   // where the quality level is kept; empty: the user's data folder
  std::filesystem::path replayFolder;  // where runs are kept as replays; empty: the user's data folder
  size_t keptReplays = 20;             // the newest this many stay; 0 keeps none
  // Heard minus drawn, in seconds: game time follows the song this much late (SongClock).
  double audioOffset = 0.0;
  // The level's song, if any: game time is steered to follow it (SongClock).
  std::function<AudioSource*(World&)> song;
  // Live reload (--watch): the files the scene of `run` is made of, and a
  // trial load of it away from the running world ("" when it loads, else the
  // one-line reason). Both come from the program, which knows scene files.
  bool watch = false;
  std::function<std::vector<std::filesystem::path>(const app::RunOptions& run)> watchedFiles;
  std::function<std::string(const app::RunOptions& run)> tryScene;
};

// The user's data folder (records, quality level, audio offset, replays).
std::filesystem::path UserDataFolder();

// Opens a window and plays `run` in it through the runner (app/Runner.h): the
// frame loop runs at the display's rate, feeding mouse, touch and keys (or
// `run`'s input script) into the world's Input, and ends when the window is
// closed, the game quits or `run`'s frame limit is reached. `run.setup` adds
// the game's modules; the player adds the renderer before it. Each run is kept
// as a replay (app/Replay.h), and reported as `vornex run` reports. Returns
// the process exit code: 0 when the run ended, 1 when the window or the scene
// could not be opened, 2 for bad arguments.
int PlayInWindow(const PlayerOptions& options, app::RunOptions run);

}  // namespace vx
