#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/NotCopied.h"
#include "engine/render/AnimationClip.h"

namespace vx {

// Plays a keyframe clip on its object's local pose while enabled, in game time
// times `speed`. Disabling pauses the clip where it is; enabling goes on from there.
class Animator : public Component {
  VX_COMPONENT(Animator)
 public:
  Weak<AnimationClip> clip;
  float speed = 1.0f;

  float PlaybackTime() const { return *time_; }
  // Restarts the clip from `time` seconds.
  void Play(float time = 0.0f);

  void Tick() override;

 private:
  void Apply();
  NotCopied<float> time_;
};

}  // namespace vx
