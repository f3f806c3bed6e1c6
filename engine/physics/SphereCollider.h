#pragma once

#include "engine/physics/Collider.h"

namespace vx {

// A sphere of `Radius` local units around `Center`. A sphere stays round under
// a non-uniform scale: its radius follows the largest scale component.
class SphereCollider : public Collider {
  VX_COMPONENT(SphereCollider)
 public:
  float Radius = 0.5f;  // in the object's local units, before its scale

  ColliderGeometry Geometry(const Vec3& worldScale) const override;
};

}  // namespace vx
