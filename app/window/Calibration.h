// `vornex calibrate`: the latency calibration (TapCalibration) in a window of
// its own, from a terminal. The settings screen of the game runs the same
// measure in the game. The offset is kept in the user's data folder beside
// the quality level, where the window player reads it (AudioOffset).
#pragma once

#include "engine/audio/AudioOffset.h"
#include "engine/audio/TapCalibration.h"

#include <filesystem>

namespace CLI {
class App;
}

namespace vx::app {

struct CalibrateOptions {
  int taps = 16;  // beats the player taps along to, after a bar of count-in
  double bpm = 100.0;
  uint64_t frameLimit = 0;     // stop after this many frames (tests); 0 waits for the player
  std::filesystem::path file;  // where the offset goes; empty: the user's data folder
};

// Opens a window and runs the calibration. Returns the exit code: 0 when an
// offset was measured and kept, or the player left before the end (nothing
// is written then), 1 when the window cannot be opened.
int Calibrate(const CalibrateOptions& options);

// Adds `vornex calibrate` to the program's command line.
void AddCalibrateCommand(CLI::App& cli);

}  // namespace vx::app
