#pragma once

#include "engine/physics/Collider.h"

namespace vx {

// A box of `Size` local units centred on `Center`, turning and scaling with its object.
class BoxCollider : public Collider {
  VX_COMPONENT(BoxCollider)
 public:
  Vec3 Size{1.0f};  // edge lengths along the object's local axes, before its scale

  ColliderGeometry Geometry(const Vec3& worldScale) const override;
};

}  // namespace vx
