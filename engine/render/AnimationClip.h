#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace vx {

// A local pose at a time.
struct PoseKey {
  float time = 0.0f;
  Vec3 position{0.0f};
  Quat rotation = kIdentityRotation;
  Vec3 scale{1.0f};
};

// A keyframe clip of an object's local pose. Between keys position and scale
// interpolate linearly and rotation spherically; before the first key and after
// the last the end keys hold.
class AnimationClip : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "animation";
  std::string_view Kind() const override { return kAssetKind; }

  // Keys are sorted by time on construction.
  AnimationClip(std::string name, std::vector<PoseKey> keys, bool loop);

  // JSON: {"loop": true, "keys": [{"time": 0, "position": [x,y,z],
  // "rotation": [ex,ey,ez] (Euler degrees), "scale": [x,y,z]}, ...]}; missing
  // pose fields take the identity. A file that cannot be read logs one error
  // naming it and gives an empty clip, which leaves poses untouched.
  static std::unique_ptr<AnimationClip> Load(std::string name, const std::filesystem::path& file);

  const std::vector<PoseKey>& Keys() const { return keys_; }
  bool Loops() const { return loop_; }
  float Length() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  // The pose at `time` (wrapped into the clip when it loops). Empty clips give the identity.
  PoseKey Sample(float time) const;

 private:
  std::vector<PoseKey> keys_;
  bool loop_;
};

}  // namespace vx
