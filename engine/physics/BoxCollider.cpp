#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflection.h"

#include <glm/common.hpp>

VX_DEFINE_COMPONENT(vx::BoxCollider)

namespace vx {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Field("IsTrigger", &BoxCollider::IsTrigger).Field("Center", &BoxCollider::Center).Field("Size", &BoxCollider::Size);
}

// A mirrored object (negative scale) keeps a box of the same extent.
ColliderGeometry BoxCollider::Geometry(const Vec3& worldScale) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  g.halfExtents = glm::abs(Size * worldScale) * 0.5f;
  g.center = Center * worldScale;
  return g;
}

}  // namespace vx
