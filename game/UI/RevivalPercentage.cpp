/*
 * Copies the percentage of the first main line in the world to a text and a bar on each tick.
 * Without a line, both keep what they last showed.
 */
#include "game/UI/RevivalPercentage.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Basic/MainLine.h"

#include <string>

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(RevivalPercentage)

void RevivalPercentage::Describe(vx::TypeBuilder<RevivalPercentage>& t) {
  t.Field("PercentageText", &RevivalPercentage::PercentageText)
      .Field("PercentageBar", &RevivalPercentage::PercentageBar)
      .Field("b", &RevivalPercentage::b);
}

void RevivalPercentage::Tick() {
  const auto* line = GetWorld().FindFirst<Basic::MainLine>();
  if (!line) return;
  const int p = line->mainObjects.Percentage;
  b = static_cast<float>(p);
  if (vx::Text* text = PercentageText.Get()) text->text = std::to_string(p) + "%";
  // The fill is a fraction, so 45 percent becomes 0.45; b is a float, which keeps the division
  // from truncating to 0.
  if (vx::Image* bar = PercentageBar.Get()) bar->fillAmount = b / 100.0f;
}

}  // namespace VornexTemplate::UI
