#include "game/UI/ExitContinue.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(ExitContinue)

void ExitContinue::Describe(vx::TypeBuilder<ExitContinue>& t) {
  t.Field("MainLine", &ExitContinue::MainLine).Field("ContinueUI", &ExitContinue::ContinueUI);
  t.Operation("click", &ExitContinue::click);
}

void ExitContinue::OnStart() { MainLine = GetWorld().FindFirst<Basic::MainLine>(); }

void ExitContinue::click() {
  Basic::MainLine* line = MainLine.Get();
  if (line)
    if (vx::SceneObject* result = line->gUIObjects.GameOverInterface.Get()) result->SetActive(true);
  if (vx::SceneObject* prompt = ContinueUI.Get()) prompt->SetActive(false);
  if (line) line->CrownCount = 0;
  vx::Tweens::Of(GetWorld()).Clear();
  // Faded in as every other end shows it (a panel authored at alpha 0 would
  // otherwise stay invisible); started after the clear, which would stop it.
  if (line) line->FadeInLostResult();
}

}  // namespace VornexTemplate::UI
