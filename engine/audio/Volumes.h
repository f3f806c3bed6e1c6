#pragma once

#include "engine/core/Subsystem.h"

#include <filesystem>

namespace vx {

class World;

// The player's two volumes, each 0 (silent) to 1 (as authored): music, which
// scales every audio source (the level's song, the menu's preview), and
// effects, which scales every one-shot. Applied from the next frame on. Kept
// in a small file ("MUSIC EFFECTS") when a path is given, like the quality
// level; otherwise in memory only.
class Volumes final : public Subsystem {
 public:
  enum class Channel { Music = 0, Effects = 1 };

  Volumes() = default;
  explicit Volumes(std::filesystem::path file);

  float Of(Channel channel) const { return channel == Channel::Music ? music_ : effects_; }
  // Clamped to 0..1 (not a number: 1); written to the file when it changes.
  void Set(Channel channel, float volume);

  // The world's volumes (the world builder adds them; a world without them is a fault).
  static Volumes& Of(World& world);

 private:
  void Keep() const;
  std::filesystem::path file_;
  float music_ = 1.0f;
  float effects_ = 1.0f;
};

}  // namespace vx
