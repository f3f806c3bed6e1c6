#include "engine/audio/Volumes.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace vx {

namespace {
float Clamped(float volume) { return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }
}  // namespace

Volumes::Volumes(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_);
  float music = -1.0f, effects = -1.0f;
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
  // Written beside and renamed, so a crash never leaves half a file.
  std::filesystem::path temp = file_;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << music_ << ' ' << effects_ << '\n';
    if (!out) {
      LogError("cannot write the volume file {}", temp.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file_, ec);
  if (ec) LogError("cannot replace the volume file {}: {}", file_.string(), ec.message());
}

Volumes& Volumes::Of(World& world) { return world.Require<Volumes>(); }

}  // namespace vx
