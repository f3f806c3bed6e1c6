/*
 * Turns the component's local radius and centre into the scaled geometry that the physics scene
 * compares and builds shapes from.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

VX_DEFINE_COMPONENT(vx::SphereCollider)

namespace vx {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Field("IsTrigger", &SphereCollider::IsTrigger)
      .Field("Center", &SphereCollider::Center)
      .Field("Radius", &SphereCollider::Radius);
}

ColliderGeometry SphereCollider::Geometry(const Vec3& worldScale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Sphere;
  // Absolute values keep a mirrored scale from shrinking the sphere: radius 0.5 under (1, -3, 2)
  // becomes 1.5.
  const float largest = std::max({std::abs(worldScale.x), std::abs(worldScale.y), std::abs(worldScale.z)});
  g.radius = std::abs(Radius) * largest;
  // The sign is kept here, so mirroring moves the centre across.
  g.center = Center * worldScale;
  return g;
}

}  // namespace vx
