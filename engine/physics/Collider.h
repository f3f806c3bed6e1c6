#pragma once

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace vx {

// The solid or trigger shape of a collider in its object's frame, after the
// object's scale: what the physics world builds and what ray casts test.
struct ColliderGeometry {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.5f};  // box only: half the size along each local axis, scaled
  float radius = 0.5f;     // sphere only: radius times the largest scale component
  Vec3 center{0.0f};       // centre offset in the object's rotated frame, scaled

  friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

// Base of the box and sphere colliders. A collider on an object with a
// Rigidbody moves with that body; any other collider is static. A trigger
// collider reports overlaps (trigger enter and stay) instead of colliding.
// Disabling the component or deactivating its object takes the collider out of
// the physics world at once; one marked for destruction reports nothing from
// then on and leaves at the end of the frame.
class Collider : public Component {
 public:
  bool IsTrigger = false;  // a trigger volume: overlaps are reported, nothing is pushed
  Vec3 Center{0.0f};       // centre of the shape in the object's local units

  // The shape for an object whose world scale is `worldScale`.
  virtual ColliderGeometry Geometry(const Vec3& worldScale) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsScene;
  NotCopied<uint32_t> slot_;  // index + 1 in the physics scene's collider table; 0 while not in it
};

}  // namespace vx
