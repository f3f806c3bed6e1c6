// A keyframe chain: when the line enters the trigger volume, AnimationObject
// runs through the steps' world rotations (Euler degrees, each angle the
// shortest way), each reached over its own time and ease and followed by its
// own wait. No latch: every entry starts another chain from the current pose.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

#include <vector>

namespace VornexTemplate::Animations {

class RatateMax : public vx::Component {
  VX_COMPONENT(RatateMax)
 public:
  struct Max {
    vx::Vec3 Rot{0.0f, 0.0f, 0.0f};  // world Euler degrees
    float PosTime = 0.0f;            // seconds of change, whatever the pose
    vx::Ease Ease = vx::Ease::InOutSine;
    float WaitTime = 0.0f;  // seconds of pause after it
    static void Describe(vx::TypeBuilder<Max>& r);
  };

  vx::Weak<vx::SceneObject> AnimationObject;  // need not hold the trigger volume
  std::vector<Max> Rotate;

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Animations
