/*
 * Advances the engine's language on a click and rewrites the label from the current language every
 * tick, so a change made elsewhere shows up too.
 */
#include "game/UI/LanguageSetting.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Language.h"
#include "engine/ui/Text.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(LanguageSetting)

void LanguageSetting::Describe(vx::TypeBuilder<LanguageSetting>& t) {
  t.Field("shower", &LanguageSetting::shower).Operation("click", &LanguageSetting::click);
}

void LanguageSetting::click() {
  vx::Language& language = vx::Language::Of(GetWorld());
  language.ChooseNext();
  // Refreshes the label at once instead of leaving the old name up until the next tick.
  Tick();
}

void LanguageSetting::Tick() {
  const vx::Language& language = vx::Language::Of(GetWorld());
  if (vx::Text* text = shower.Get()) text->text = kLabel + language.NameOf(language.Current());
}

}  // namespace VornexTemplate::UI
