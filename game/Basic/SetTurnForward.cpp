/*
 * Copies its two headings into a line that enters the volume and ignores other colliders.
 */
#include "game/Basic/SetTurnForward.h"

#include "engine/core/Reflection.h"
#include "game/Basic/EnteringLine.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(SetTurnForward)

void SetTurnForward::Describe(vx::TypeBuilder<SetTurnForward>& t) {
  t.Field("NewTurnFoward1", &SetTurnForward::NewTurnFoward1).Field("NewTurnFoward2", &SetTurnForward::NewTurnFoward2);
}

void SetTurnForward::OnTriggerEnter(vx::Collider& other) {
  MainLine* line = EnteringLine(other);
  if (!line) return;
  // The pair is stored on the line itself, so it stays in force after the line leaves the volume.
  line->mainObjects.TurnForward1 = NewTurnFoward1;
  line->mainObjects.TurnForward2 = NewTurnFoward2;
}

}  // namespace VornexTemplate::Basic
