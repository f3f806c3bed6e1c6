#pragma once

#include "engine/core/Subsystem.h"

#include <filesystem>
#include <optional>

namespace vx {

class World;

inline constexpr const char* kAudioOffsetFile = "audio-offset.txt";
// Offsets beyond this are not latency but taps on the wrong beat.
inline constexpr double kMaxAudioOffset = 0.4;

// The offset kept in `file` (milliseconds in the file, seconds here); none
// when there is none yet, or (with one error line) when it does not hold one.
std::optional<double> ReadAudioOffset(const std::filesystem::path& file);
// Written beside and renamed into place. False, with an error line, when it cannot be.
bool WriteAudioOffset(const std::filesystem::path& file, double seconds);

// The player's audio offset, as the latency calibration measured it: how much
// later the player hears the song than its position says. The window's clock
// reads it every frame, so a new offset steers the game from the next frame
// on. Kept in a small file when a path is given, like the volumes; otherwise
// in memory only.
class AudioOffset final : public Subsystem {
 public:
  AudioOffset() = default;
  explicit AudioOffset(std::filesystem::path file);

  double Seconds() const { return seconds_; }
  // An offset within ±kMaxAudioOffset is taken and kept; false (nothing
  // changed) for one beyond it, or when the file cannot be written.
  bool Set(double seconds);

  // The world's offset (the world builder adds it; a world without one is a fault).
  static AudioOffset& Of(World& world);

 private:
  std::filesystem::path file_;
  double seconds_ = 0.0;
};

}  // namespace vx
