/*
 * Picks a destination when the line enters and writes it to the entering object's transform.
 */
#include "game/Basic/Teleport.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(Teleport)

void Teleport::Describe(vx::TypeBuilder<Teleport>& t) {
  t.Field("TeleportObject", &Teleport::TeleportObject)
      .Field("TeleportPosition", &Teleport::TeleportPosition)
      .Field("TeleportToObject", &Teleport::TeleportToObject);
}

void Teleport::OnTriggerEnter(vx::Collider& other) {
  if (!EnteringLine(other)) return;
  vx::Vec3 destination = TeleportPosition;
  if (TeleportToObject) {
    const vx::SceneObject* marker = TeleportObject.Get();
    // A missing marker cancels the move; TeleportPosition is not used as a fallback.
    if (!marker) return;
    // Read at the moment of entry, so a marker that has moved sends the line to its current place.
    destination = marker->GetTransform().Position();
  }
  other.Object().GetTransform().SetPosition(destination);
}

}  // namespace VornexTemplate::Basic
