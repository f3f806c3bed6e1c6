#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace vx {

// A world without a Physics subsystem simulates nothing; its colliders stay inert.
void Collider::OnEnable() {
  if (Physics* physics = GetWorld().Get<Physics>()) physics->Attach(*this);
}

void Collider::OnDisable() {
  if (Physics* physics = GetWorld().Get<Physics>()) physics->Detach(*this);
}

}  // namespace vx
