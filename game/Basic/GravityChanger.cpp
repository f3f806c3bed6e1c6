/*
 * Replaces the physics world's one gravity vector when the line enters; leaving the volume
 * restores nothing, and a world without physics is left as it is.
 */
#include "game/Basic/GravityChanger.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(GravityChanger)

void GravityChanger::Describe(vx::TypeBuilder<GravityChanger>& t) { t.Field("Gravity", &GravityChanger::Gravity); }

void GravityChanger::OnTriggerEnter(vx::Collider& other) {
  if (!EnteringLine(other)) return;
  if (auto* physics = GetWorld().Get<vx::Physics>()) physics->SetGravity(Gravity);
}

}  // namespace VornexTemplate::Basic
