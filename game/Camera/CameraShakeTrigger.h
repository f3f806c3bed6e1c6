// A trigger volume that starts a camera shake when the line passes through it.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Camera {

class CameraShake;

class CameraShakeTrigger : public vx::Component {
  VX_COMPONENT(CameraShakeTrigger)
 public:
  vx::Weak<::VornexTemplate::Camera::CameraShake> CameraShake;  // the shake to start
  float seconds = 1.0f;                                         // its duration
  float quake = 2.0f;                                           // its strength

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Camera
