// A trigger volume that retargets the camera rig when the line enters it:
// eased tweens of the follower's offset, rotation, distance and follow speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace VornexTemplate::Camera {

class CameraFollower;

class CameraTrigger : public vx::Component {
  VX_COMPONENT(CameraTrigger)
 public:
  // The defaults equal the follower's, so a trigger left as it is restores the default view.
  vx::Weak<CameraFollower> SetCamera;  // the rig to retarget
  bool ActivePosition = true;
  vx::Vec3 NewAddPosition{0.0f, 0.0f, 0.0f};
  bool ActiveRotate = true;
  vx::Vec3 NewRotate{45.0f, 45.0f, 0.0f};  // reached as plain numbers, no shortest-path wrapping
  bool ActiveDistance = true;
  float NewDistance = 25.0f;
  bool ActiveSpeed = true;
  float NewFollowSpeed = 1.2f;
  vx::Ease Ease = vx::Ease::InOutSine;  // of all four tweens
  float NeedTime = 2.0f;                // seconds, of all four tweens

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Camera
