#include "game/Basic/JumpTrigger.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(JumpTrigger)

void JumpTrigger::Describe(vx::TypeBuilder<JumpTrigger>& t) { t.Field("JumpPower", &JumpTrigger::JumpPower); }

void JumpTrigger::OnTriggerEnter(vx::Collider& other) {
  if (!EnteringLine(other)) return;
  // A velocity change, not a force: the same kick for any mass.
  if (auto* body = other.Object().GetComponent<vx::Rigidbody>()) body->AddVelocityChange({0.0f, JumpPower, 0.0f});
}

}  // namespace VornexTemplate::Basic
