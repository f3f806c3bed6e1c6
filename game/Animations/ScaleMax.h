// A keyframe chain (KeyframeChain.h) through local scales.
#pragma once

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "game/Animations/KeyframeChain.h"

#include <vector>

namespace VornexTemplate::Animations {

class ScaleMax : public KeyframeChain<ScaleMax> {
  VX_COMPONENT(ScaleMax)
 public:
  struct Max {
    vx::Vec3 Scale{0.0f, 0.0f, 0.0f};  // local scale
    float PosTime = 0.0f;              // seconds of change, whatever the pose
    vx::Ease Ease = vx::Ease::InOutSine;
    float WaitTime = 0.0f;  // seconds of pause after it
    static void Describe(vx::TypeBuilder<Max>& r);
  };

  std::vector<Max> Sca;

 private:
  friend KeyframeChain;
  const std::vector<Max>& Steps() const { return Sca; }
  static vx::TweenHandle Tween(vx::Tweens& tweens, vx::Transform& transform, const Max& step);
};

}  // namespace VornexTemplate::Animations
