// A trigger volume that kicks the line upwards: its rigid body's vertical
// velocity rises by JumpPower at once, whatever its mass.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class JumpTrigger : public vx::Component {
  VX_COMPONENT(JumpTrigger)
 public:
  float JumpPower = 0.0f;  // units per second added to the entering body's upward velocity

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Basic
