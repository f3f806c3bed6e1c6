/*
 * When an object carrying a MainLine enters, this trigger's duration and strength go to the linked
 * shake, which acts on them in its own late tick.
 */
#include "game/Camera/CameraShakeTrigger.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/Basic/MainLine.h"
#include "game/Camera/CameraShake.h"

namespace VornexTemplate::Camera {

VX_DEFINE_COMPONENT(CameraShakeTrigger)

void CameraShakeTrigger::Describe(vx::TypeBuilder<CameraShakeTrigger>& t) {
  t.Field("CameraShake", &CameraShakeTrigger::CameraShake)
      .Field("seconds", &CameraShakeTrigger::seconds)
      .Field("quake", &CameraShakeTrigger::quake);
}

void CameraShakeTrigger::OnTriggerEnter(vx::Collider& other) {
  if (!other.Object().GetComponent<Basic::MainLine>()) return;
  // An unset or expired link makes the entry do nothing.
  if (auto* shake = CameraShake.Get()) shake->ShakeFor(seconds, quake);
}

}  // namespace VornexTemplate::Camera
