#include "game/Basic/ChangeDirection.h"

#include "engine/core/Reflection.h"
#include "game/Basic/EnteringLine.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(ChangeDirection)

void ChangeDirection::Describe(vx::TypeBuilder<ChangeDirection>& t) {
  t.Field("Turn45", &ChangeDirection::Turn45).Field("Done", &ChangeDirection::Done).Internal();
}

void ChangeDirection::OnTriggerEnter(vx::Collider& other) {
  if (Done) return;
  // With one line per level, the line that entered is the scene's line.
  MainLine* line = EnteringLine(other);
  if (!line) return;
  line->ChangeDirection();
  if (Turn45) line->Invoke("EndTurn", kEndTurnDelay);
  Done = true;
  line->Passed(*this);
}

}  // namespace VornexTemplate::Basic
