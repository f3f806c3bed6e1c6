#include "game/UI/LoadingBlock.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(LoadingBlock)

void LoadingBlock::Describe(vx::TypeBuilder<LoadingBlock>& t) {
  t.Field("Color1", &LoadingBlock::Color1)
      .Field("Color2", &LoadingBlock::Color2)
      .Field("Times", &LoadingBlock::Times)
      .Operation("frist", &LoadingBlock::frist)
      .Operation("second", &LoadingBlock::second);
}

void LoadingBlock::OnStart() { frist(); }

void LoadingBlock::Tick() {
  // With the two colours equal there is nothing to swing between: the colour
  // stays at the one leg started at start. Starting both legs every frame
  // would pile up a new pair of tweens each frame for as long as a leg lasts.
  if (vx::Approximately(Color1, Color2)) return;
  const vx::Image* image = GetComponent<vx::Image>();
  if (!image) return;
  if (vx::Approximately(image->color, Color1)) second();
  if (vx::Approximately(image->color, Color2)) frist();
}

void LoadingBlock::frist() {
  if (auto* image = GetComponent<vx::Image>()) vx::TweenColor(vx::Tweens::Of(GetWorld()), *image, Color1, Times);
}

void LoadingBlock::second() {
  if (auto* image = GetComponent<vx::Image>()) vx::TweenColor(vx::Tweens::Of(GetWorld()), *image, Color2, Times);
}

}  // namespace VornexTemplate::UI
