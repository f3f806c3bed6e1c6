#pragma once

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace vx {

// Makes its object a moving body. Dynamic bodies fall under the global gravity,
// are pushed by contacts and write their pose back to the object after every
// fixed step; kinematic bodies go only where their transform is put. Either
// kind follows direct moves of its transform (translation, teleport,
// reparenting) before the next step. The body's shape is the first enabled
// collider on the same object; without one it still falls but touches nothing.
class Rigidbody : public Component {
  VX_COMPONENT(Rigidbody)
 public:
  float Mass = 1.0f;            // kilograms; must be above 0
  bool IsKinematic = false;     // moved only by its transform; gravity and contacts do not move it
  bool UseGravity = true;       // the global gravity acts on it
  bool FreezeRotation = false;  // contacts never turn it

  // World-space velocity in units per second (zero for a kinematic body).
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  // Adds `change` to the velocity at once, whatever the mass.
  void AddVelocityChange(const Vec3& change);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsScene;
  NotCopied<uint32_t> slot_;  // index + 1 in the physics scene's body table; 0 while not in it
  NotCopied<Vec3> velocity_;  // kept here while the body is not simulated
};

}  // namespace vx
