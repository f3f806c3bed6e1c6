/*
 * Forwards the line's entry to its gate's doopen; other bodies and an unset gate are ignored, and
 * each new entry calls doopen again.
 */
#include "game/Basic/EndingOpenTrigger.h"

#include "engine/core/Reflection.h"
#include "game/Basic/Ending.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(EndingOpenTrigger)

void EndingOpenTrigger::Describe(vx::TypeBuilder<EndingOpenTrigger>& t) {
  t.Field("ending", &EndingOpenTrigger::ending);
}

void EndingOpenTrigger::OnTriggerEnter(vx::Collider& other) {
  if (!EnteringLine(other)) return;
  if (Ending* gate = ending.Get()) gate->doopen();
}

}  // namespace VornexTemplate::Basic
