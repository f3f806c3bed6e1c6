/*
 * Splits the finish between the moment of entry and the later win. OnTriggerEnter has the gate
 * queue its delayed win, then at once sets the percentage and fires OnGameWin. After the wait the
 * gate's win calls back into playsound, which picks the celebration.
 */
#include "game/Basic/EndingInvokeTrigger.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/Basic/Ending.h"
#include "game/Basic/EnteringLine.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(EndingInvokeTrigger)

void EndingInvokeTrigger::Describe(vx::TypeBuilder<EndingInvokeTrigger>& t) {
  t.Field("Ending", &EndingInvokeTrigger::Ending)
      .Field("Line", &EndingInvokeTrigger::Line)
      .Field("crowns1", &EndingInvokeTrigger::crowns1)
      .Field("crowns2", &EndingInvokeTrigger::crowns2)
      .Field("crowns3", &EndingInvokeTrigger::crowns3)
      .Operation("playsound", &EndingInvokeTrigger::playsound);
}

void EndingInvokeTrigger::OnStart() { Line = GetWorld().FindFirst<MainLine>(); }

void EndingInvokeTrigger::OnTriggerEnter(vx::Collider& other) {
  if (!EnteringLine(other)) return;
  // Not latched: every entry schedules a win (and a celebration) of its own.
  if (Basic::Ending* gate = Ending.Get()) gate->InvokeWin();
  if (MainLine* line = Line.Get()) {
    // Set ahead of the delayed win, whose GameOver stores this value and needs at least 100 for a
    // perfect mark.
    line->mainObjects.Percentage = 100;
    line->gameEvents.OnGameWin.Invoke();
  }
}

void EndingInvokeTrigger::playsound() {
  const MainLine* line = Line.Get();
  // The count is read at the win, not at entry, so a crown gained during the wait still counts.
  if (!line || line->CrownCount <= 0) return;
  const vx::Weak<vx::SceneObject>& celebration = line->CrownCount == 1   ? crowns1
                                                 : line->CrownCount == 2 ? crowns2
                                                                         : crowns3;
  if (const vx::SceneObject* t = celebration.Get())
    GetWorld().Copy(*t, GetTransform().Position(), GetTransform().Rotation());
}

}  // namespace VornexTemplate::Basic
