/*
 * Hands the static type of the rigid body and of both collider classes to the ComponentType
 * registry in one call.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vx {

void RegisterPhysicsComponents() {
  ComponentType::Register(Rigidbody::StaticType());
  ComponentType::Register(BoxCollider::StaticType());
  ComponentType::Register(SphereCollider::StaticType());
}

}  // namespace vx
