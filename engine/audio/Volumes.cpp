/*
 * Holds the two volumes in memory and, given a path, mirrors them to a small text file. The
 * constructor loads them once; a missing, unreadable or malformed file leaves both at full volume.
 * Set writes both back whenever either changes.
 */
#include "engine/audio/Volumes.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <system_error>

namespace vx {

namespace {
// std::clamp would pass a NaN through, so it is caught first.
float Clamped(float volume) { return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }
}  // namespace

Volumes::Volumes(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link goes on to the read instead of
  // counting as missing.
  if (file_.empty() || !std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;
  std::string why;
  const std::optional<std::string> text = ReadRegularFile(file_, 4096, &why);  // two small numbers
  if (!text) {
    LogError("cannot read the volume file {}: {}; playing at full volume", file_.string(), why);
    return;
  }
  std::istringstream in(*text);
  float music = -1.0f, effects = -1.0f;
  // Written as negated ranges so that NaN fails too; nothing is assigned until both values pass.
  if (!(in >> music >> effects) || !(music >= 0.0f && music <= 1.0f) || !(effects >= 0.0f && effects <= 1.0f)) {
    LogError("volume file {} does not hold two volumes from 0 to 1; playing at full volume", file_.string());
    return;
  }
  music_ = music;
  effects_ = effects;
}

void Volumes::Set(Channel channel, float volume) {
  float& kept = channel == Channel::Music ? music_ : effects_;
  volume = Clamped(volume);
  if (volume == kept) return;
  kept = volume;
  Keep();
}

void Volumes::Keep() const {
  if (file_.empty()) return;
  std::ostringstream text;
  text << music_ << ' ' << effects_ << '\n';
  if (const std::string why = WriteFileAtomically(file_, text.str()); !why.empty())
    LogError("cannot write the volume file {}: {}", file_.string(), why);
}

Volumes& Volumes::Of(World& world) { return world.Require<Volumes>(); }

}  // namespace vx
