/*
 * Passes the line's entry into this volume on to TargetCrown. Tick keeps the volume on the crown,
 * so the crown can be moved without moving its trigger.
 */
#include "game/Basic/CrownTrigger.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/Basic/Crown.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(CrownTrigger)

void CrownTrigger::Describe(vx::TypeBuilder<CrownTrigger>& t) {
  t.Field("TargetCrown", &CrownTrigger::TargetCrown);
  t.Requires<vx::Collider, vx::BoxCollider>("Collider");
}

void CrownTrigger::Tick() {
  if (const Crown* crown = TargetCrown.Get()) GetTransform().SetPosition(crown->GetTransform().Position());
}

void CrownTrigger::OnTriggerEnter(vx::Collider& other) {
  if (!EnteringLine(other)) return;
  // Repeat entries are passed on too; EnterTrigger itself decides what happens only once.
  if (Crown* crown = TargetCrown.Get()) crown->EnterTrigger();
}

}  // namespace VornexTemplate::Basic
