// A trigger volume that sets the line's speed factor (the head travels
// Speed × 5 units per second) on every entry.
#pragma once

#include "engine/core/Component.h"
#include "game/Basic/LineMotion.h"

namespace VornexTemplate::Basic {

class SpeedChanger : public vx::Component {
  VX_COMPONENT(SpeedChanger)
 public:
  float Speed = static_cast<float>(LineMotion::kDefaultSpeed);  // the line's new speed factor

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Basic
