/*
 * Keeps a one-based step counter that a click only increments. The tick maps it to the engine's
 * zero-based level, writes the label, then wraps the counter. Start takes the counter from the
 * engine, so a level from 0 to 5 survives the first tick.
 */
#include "game/UI/QualitySetting.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(QualitySetting)

void QualitySetting::Describe(vx::TypeBuilder<QualitySetting>& t) {
  t.Field("shower", &QualitySetting::shower)
      .Field("vl", &QualitySetting::vl)
      .Hidden()
      .Field("l", &QualitySetting::l)
      .Hidden()
      .Field("m", &QualitySetting::m)
      .Hidden()
      .Field("h", &QualitySetting::h)
      .Hidden()
      .Field("vh", &QualitySetting::vh)
      .Hidden()
      .Field("u", &QualitySetting::u)
      .Hidden()
      .Field("id", &QualitySetting::id)
      .Hidden()
      .Operation("click", &QualitySetting::click);
}

void QualitySetting::OnStart() { id = vx::QualitySettings::Of(GetWorld()).CurrentLevel() + 1; }

void QualitySetting::click() { ++id; }

void QualitySetting::Tick() {
  const std::string* names[] = {&vl, &l, &m, &h, &vh, &u};
  // Clamped because the wrap comes last: a click on step 6 leaves id at 7, which still indexes
  // names[5].
  const int step = id <= 1 ? 1 : (id >= 6 ? 6 : id);
  vx::QualitySettings::Of(GetWorld()).SetLevel(step - 1);
  if (vx::Text* text = shower.Get()) text->text = kLabel + *names[step - 1];
  // After that click id returns to 1 here, so level 0 is applied in the next tick.
  if (id > 6 || id <= 0) id = 1;
}

}  // namespace VornexTemplate::UI
