// A pickup on the course: it spins in place, and when the line passes through
// it counts one diamond, fires the line's gem event, hides itself and leaves a
// short-lived effect. Hidden, not removed: a crown revival shows every diamond
// again by enabling its mesh renderer and sphere collider.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class Diamond : public vx::Component {
  VX_COMPONENT(Diamond)
 public:
  static constexpr float kSpinDegreesPerSecond = 45.0f;
  static constexpr double kEffectSeconds = 10.0;

  vx::Weak<vx::SceneObject> GetEffect;  // template copied at each pickup; none: no effect

  void Tick() override;
  void OnTriggerEnter(vx::Collider& other) override;

  // Shown: both the mesh renderer and the sphere collider are enabled.
  bool Shown() const;
};

}  // namespace VornexTemplate::Basic
