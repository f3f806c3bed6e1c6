// A keyframe chain (KeyframeChain.h) through world rotations: Euler degrees,
// each angle the shortest way.
#pragma once

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "game/Animations/KeyframeChain.h"

#include <vector>

namespace VornexTemplate::Animations {

class RatateMax : public KeyframeChain<RatateMax> {
  VX_COMPONENT(RatateMax)
 public:
  struct Max {
    vx::Vec3 Rot{0.0f, 0.0f, 0.0f};  // world Euler degrees
    float PosTime = 0.0f;            // seconds of change, whatever the pose
    vx::Ease Ease = vx::Ease::InOutSine;
    float WaitTime = 0.0f;  // seconds of pause after it
    static void Describe(vx::TypeBuilder<Max>& r);
  };

  std::vector<Max> Rotate;

 private:
  friend KeyframeChain;
  const std::vector<Max>& Steps() const { return Rotate; }
  static vx::TweenHandle Tween(vx::Tweens& tweens, vx::Transform& transform, const Max& step);
};

}  // namespace VornexTemplate::Animations
