/*
 * Copies the followed widget's text on each tick; if either widget is missing, the last text
 * stays.
 */
#include "game/UI/ToText.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

VX_DEFINE_COMPONENT(ToText)

void ToText::Describe(vx::TypeBuilder<ToText>& t) { t.Field("follow", &ToText::follow); }

void ToText::Tick() {
  const vx::Text* source = follow.Get();
  vx::Text* own = GetComponent<vx::Text>();
  if (source && own) own->text = source->text;
}
