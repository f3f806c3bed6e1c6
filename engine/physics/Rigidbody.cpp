/*
 * Connects a rigid body component to the Physics of its world, which is looked up on each call.
 * Without one, the velocity lives in the component itself.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

VX_DEFINE_COMPONENT(vx::Rigidbody)

namespace vx {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("Mass", &Rigidbody::Mass)
      .Field("IsKinematic", &Rigidbody::IsKinematic)
      .Field("UseGravity", &Rigidbody::UseGravity)
      .Field("FreezeRotation", &Rigidbody::FreezeRotation);
}

Vec3 Rigidbody::Velocity() const {
  const Physics* physics = GetWorld().Get<Physics>();
  return physics ? physics->VelocityOf(*this) : *velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (Physics* physics = GetWorld().Get<Physics>())
    physics->SetVelocityOf(*this, velocity);
  else
    *velocity_ = velocity;
}

// For an attached kinematic body this has no effect, since its velocity reads as zero and the new
// one is dropped.
void Rigidbody::AddVelocityChange(const Vec3& change) { SetVelocity(Velocity() + change); }

void Rigidbody::OnEnable() {
  if (Physics* physics = GetWorld().Get<Physics>()) physics->Attach(*this);
}

// Detaching saves the current velocity, so enabling again resumes it.
void Rigidbody::OnDisable() {
  if (Physics* physics = GetWorld().Get<Physics>()) physics->Detach(*this);
}

}  // namespace vx
