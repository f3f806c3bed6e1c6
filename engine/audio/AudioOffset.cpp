/*
 * Keeps one latency offset, in seconds in memory and in milliseconds in an optional text file. The
 * constructor reads the file once; Set checks a new value, writes the file and only then changes
 * the value in memory, so a failed write leaves both as they were. Reading and writing share one
 * format and must change together.
 */
#include "engine/audio/AudioOffset.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <cmath>
#include <sstream>
#include <system_error>

namespace vx {

namespace fs = std::filesystem;

namespace {
// The file holds one number; anything much longer is not an offset file.
constexpr size_t kMaxAudioOffsetFileBytes = 4096;

bool WithinLimit(double seconds) { return std::isfinite(seconds) && std::abs(seconds) <= kMaxAudioOffset; }
}  // namespace

std::optional<double> ReadAudioOffset(const fs::path& file) {
  std::error_code ec;
  // Looks at the link itself, so a link to nothing goes on to the read instead of passing for a
  // missing file.
  if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
  std::string why;
  const std::optional<std::string> text = ReadRegularFile(file, kMaxAudioOffsetFileBytes, &why);
  if (!text) {
    LogError("cannot read the audio offset file {}: {}; using none", file.string(), why);
    return std::nullopt;
  }
  double ms = 0.0;
  std::istringstream in(*text);
  // "85.0" gives 0.085 s; 500 is refused because 0.5 is above 0.4.
  if (!(in >> ms) || !WithinLimit(ms / 1000.0)) {
    LogError("audio offset file {} does not hold an offset in milliseconds (-{} to {}); using none", file.string(),
             kMaxAudioOffset * 1000.0, kMaxAudioOffset * 1000.0);
    return std::nullopt;
  }
  return ms / 1000.0;
}

bool WriteAudioOffset(const fs::path& file, double seconds) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  // One decimal keeps steps of 0.1 ms: 0.08534 s is written as 85.3.
  if (const std::string why = WriteFileAtomically(file, fmt::format("{:.1f}\n", seconds * 1000.0)); !why.empty()) {
    LogError("cannot write the audio offset file {}: {}", file.string(), why);
    return false;
  }
  return true;
}

AudioOffset::AudioOffset(fs::path file) : file_(std::move(file)) {
  if (!file_.empty()) seconds_ = ReadAudioOffset(file_).value_or(0.0);
}

bool AudioOffset::Set(double seconds) {
  if (!WithinLimit(seconds)) return false;
  if (!file_.empty() && !WriteAudioOffset(file_, seconds)) return false;
  seconds_ = seconds;
  return true;
}

AudioOffset& AudioOffset::Of(World& world) { return world.Require<AudioOffset>(); }

}  // namespace vx
