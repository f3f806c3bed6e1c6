// A keyframe chain (KeyframeChain.h) through world positions.
#pragma once

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "game/Animations/KeyframeChain.h"

#include <vector>

namespace VornexTemplate::Animations {

class MovingPosMax : public KeyframeChain<MovingPosMax> {
  VX_COMPONENT(MovingPosMax)
 public:
  struct Max {
    vx::Vec3 Pos{0.0f, 0.0f, 0.0f};  // world position
    vx::Ease Ease = vx::Ease::InOutSine;
    float PosTime = 0.0f;   // seconds of change, whatever the pose
    float WaitTime = 0.0f;  // seconds of pause after it
    static void Describe(vx::TypeBuilder<Max>& r);
  };

  std::vector<Max> Position;

 private:
  friend KeyframeChain;
  const std::vector<Max>& Steps() const { return Position; }
  static vx::TweenHandle Tween(vx::Tweens& tweens, vx::Transform& transform, const Max& step);
};

}  // namespace VornexTemplate::Animations
