/*
 * Sets the visibility of its own object's text from the state of the scene's line.
 */
#include "game/UI/StartHint.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(StartHint)

void StartHint::Describe(vx::TypeBuilder<StartHint>& t) { t.Field("line", &StartHint::line); }

void StartHint::OnStart() {
  line = GetWorld().FindFirst<Basic::MainLine>();
  // Applied at once, so the hint's visibility does not wait for the first regular tick.
  Tick();
}

void StartHint::Tick() {
  vx::Text* text = Object().GetComponent<vx::Text>();
  if (!text) return;
  const Basic::MainLine* l = line.Get();
  // With no line found, the text is disabled.
  text->SetEnabled(l && !l->start && !l->Is_Stop && !l->Win);
}

}  // namespace VornexTemplate::UI
