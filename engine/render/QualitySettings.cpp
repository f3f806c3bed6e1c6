#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace vx {

const std::array<QualityLevel, QualitySettings::kLevelCount>& QualitySettings::Levels() {
  // Cheap levels trade resolution and shadows first: on phones fill rate is
  // what runs out. Every level smooths its edges: the cheap ones with one
  // post-process pass, the default and up with 4x multisampling (2x left
  // visible stair steps, and Mesa's software renderer gives 4 for 2 anyway).
  static const std::array<QualityLevel, kLevelCount> levels{{
      {"Very Low", 0, ShadowKind::None, 0, 0.5f, true},
      {"Low", 0, ShadowKind::None, 0, 0.75f, true},
      {"Medium", 0, ShadowKind::Hard, 1024, 1.0f, true},
      {"High", 4, ShadowKind::Hard, 2048, 1.0f, false},
      {"Very High", 4, ShadowKind::Soft, 2048, 1.0f, false},
      {"Ultra", 4, ShadowKind::Soft, 4096, 1.0f, false},
  }};
  return levels;
}

QualitySettings::QualitySettings(std::filesystem::path storeFile) : storeFile_(std::move(storeFile)) {
  std::error_code ec;
  if (!std::filesystem::exists(storeFile_, ec)) return;
  std::ifstream in(storeFile_);
  int level = -1;
  if (!(in >> level) || level < 0 || level >= kLevelCount) {
    LogError("quality setting file {} does not hold a level 0..{}; using level {}", storeFile_.string(),
             kLevelCount - 1, kDefaultLevel);
    return;
  }
  current_ = level;
}

void QualitySettings::SetLevel(int level) {
  level = std::clamp(level, 0, kLevelCount - 1);
  if (level == current_) return;
  current_ = level;
  if (storeFile_.empty()) return;
  // Write beside and rename, so a crash never leaves a half-written file.
  std::filesystem::path temp = storeFile_;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << current_ << '\n';
    if (!out) {
      LogError("cannot write quality setting file {}", temp.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, storeFile_, ec);
  if (ec) LogError("cannot replace quality setting file {}: {}", storeFile_.string(), ec.message());
}

QualitySettings& QualitySettings::Of(World& world) { return world.Require<QualitySettings>(); }

}  // namespace vx
