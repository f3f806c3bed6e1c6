// A trigger volume that moves the line to another place in the course: to a
// marker object's position, or to a fixed world position. Rotation, velocity,
// heading and run state stay as they were; the physics body is placed there
// before the next step, with no sweep through what lies between.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VornexTemplate::Basic {

class Teleport : public vx::Component {
  VX_COMPONENT(Teleport)
 public:
  vx::Weak<vx::SceneObject> TeleportObject;  // destination marker, when TeleportToObject
  vx::Vec3 TeleportPosition{0.0f};           // destination world position, otherwise
  bool TeleportToObject = true;              // chooses between the two destinations

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Basic
