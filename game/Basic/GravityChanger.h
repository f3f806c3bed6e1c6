// A trigger volume that sets the world's gravity when the line enters it. It
// acts on every rigid body, not only the line, and lasts until the next level
// load, where the line sets its own gravity again.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VornexTemplate::Basic {

class GravityChanger : public vx::Component {
  VX_COMPONENT(GravityChanger)
 public:
  vx::Vec3 Gravity{0.0f, -10.0f, 0.0f};  // the new world gravity (the line's own default is -9.8)

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Basic
