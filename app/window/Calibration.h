// Latency calibration (`vornex calibrate`): a click track plays, the player
// taps along, and the median offset between the taps and the beats becomes
// the audio offset that SongClock steers game time by in the window player.
// The offset is kept in the user's data folder beside the quality level.
#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace CLI {
class App;
}

namespace vx::app {

inline constexpr const char* kAudioOffsetFile = "audio-offset.txt";
// Offsets beyond this are not latency but taps on the wrong beat.
inline constexpr double kMaxAudioOffset = 0.4;

// The offset kept in `file` (milliseconds in the file, seconds here); none
// when there is none yet, or (with one error line) when it does not hold one.
std::optional<double> ReadAudioOffset(const std::filesystem::path& file);
// Written beside and renamed into place. False, with an error line, when it cannot be.
bool WriteAudioOffset(const std::filesystem::path& file, double seconds);

// Each tap's offset from the beat nearest it (beats at firstBeat + k * period,
// k >= 0), and their median: how much later the player taps than the beat is
// played. Taps more than half a period before the first beat are left out.
// None when fewer than `minimumTaps` remain.
std::optional<double> MedianTapOffset(const std::vector<double>& taps, double firstBeat, double period,
                                      size_t minimumTaps = 8);

// A click track: `beats` short clicks `period` seconds apart, the first at
// `firstBeat`, every fourth one higher, at `sampleRate` (mono).
ClipSamples ClickTrack(int beats, double period, double firstBeat, int sampleRate = 44100);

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
