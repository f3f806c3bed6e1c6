/*
 * Accepting revives the line, hides the prompt and then clears the diamond count. Without a line,
 * only the prompt is hidden.
 */
#include "game/UI/Continue.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(Continue)

void Continue::Describe(vx::TypeBuilder<Continue>& t) {
  t.Field("ContinueUI", &Continue::ContinueUI).Field("MainLine", &Continue::MainLine);
  t.Operation("Click", &Continue::Click);
}

void Continue::OnCreate() { MainLine = GetWorld().FindFirst<Basic::MainLine>(); }

void Continue::Click() {
  Basic::MainLine* line = MainLine.Get();
  if (line) line->GameRevival();
  if (vx::SceneObject* prompt = ContinueUI.Get()) prompt->SetActive(false);
  // This follows the revival, so the count ends at zero whatever GameRevival leaves in it.
  if (line) line->DiamondCount = 0;
}

}  // namespace VornexTemplate::UI
