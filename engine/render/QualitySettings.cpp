#include "engine/render/QualitySettings.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>
#include <system_error>

namespace vx {

namespace {
// The file holds one small number.
constexpr size_t kMaxFileBytes = 4096;
}  // namespace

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

QualitySettings::QualitySettings(std::filesystem::path storeFile, int firstLevel)
    : storeFile_(std::move(storeFile)), current_(std::clamp(firstLevel, 0, kLevelCount - 1)) {
  std::error_code ec;
  if (storeFile_.empty() || !std::filesystem::exists(std::filesystem::symlink_status(storeFile_, ec))) return;
  std::string why;
  const std::optional<std::string> text = ReadRegularFile(storeFile_, kMaxFileBytes, &why);
  if (!text) {
    LogError("cannot read quality setting file {}: {}; using level {}", storeFile_.string(), why, current_);
    return;
  }
  std::istringstream in(*text);
  int level = -1;
  if (!(in >> level) || level < 0 || level >= kLevelCount) {
    LogError("quality setting file {} does not hold a level 0..{}; using level {}", storeFile_.string(),
             kLevelCount - 1, current_);
    return;
  }
  current_ = level;
}

void QualitySettings::SetLevel(int level) {
  level = std::clamp(level, 0, kLevelCount - 1);
  if (level == current_) return;
  current_ = level;
  if (storeFile_.empty()) return;
  if (const std::string why = WriteFileAtomically(storeFile_, fmt::format("{}\n", current_)); !why.empty())
    LogError("cannot write quality setting file {}: {}", storeFile_.string(), why);
}

QualitySettings& QualitySettings::Of(World& world) { return world.Require<QualitySettings>(); }

}  // namespace vx
