#pragma once

#include "engine/core/Subsystem.h"
#include "engine/render/Light.h"

#include <array>
#include <filesystem>
#include <string>

namespace vx {

class World;

// One step of the project's quality list.
struct QualityLevel {
  std::string name;
  int antiAliasing = 0;                      // multisample count; 0 off
  ShadowKind maxShadows = ShadowKind::None;  // lights asking for more get this
  int shadowMapSize = 0;
  float renderScale = 1.0f;  // scene resolution relative to the target
  // A post-process pass that blends across the picture's edges (FXAA-style),
  // for levels that cannot pay for multisampling.
  bool smoothEdges = false;
};

// The project's six quality levels (index 0 lowest) and the current one. The
// current level is kept in a small file when a path is given, so the player's
// choice survives restarts; without a path it lives in memory only.
class QualitySettings final : public Subsystem {
 public:
  static constexpr int kLevelCount = 6;

  QualitySettings() = default;
  // `firstLevel` is the level until the player picks one (no file yet, or
  // one that cannot be read): what fits the device, where it is known.
  explicit QualitySettings(std::filesystem::path storeFile, int firstLevel = kDefaultLevel);

  static const std::array<QualityLevel, kLevelCount>& Levels();

  int CurrentLevel() const { return current_; }
  const QualityLevel& Current() const { return Levels()[static_cast<size_t>(current_)]; }
  // Clamped to 0..kLevelCount-1; written to the store file when it changes.
  void SetLevel(int level);

  // The world's quality settings (World::Require).
  static QualitySettings& Of(World& world);
  static constexpr int kDefaultLevel = 3;

 private:
  std::filesystem::path storeFile_;
  int current_ = kDefaultLevel;
};

}  // namespace vx
