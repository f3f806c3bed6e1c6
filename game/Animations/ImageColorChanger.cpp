/*
 * Starts one colour tween on the image, with this component's target, duration and easing, at each
 * entry that Basic::EnteringLine accepts.
 */
#include "game/Animations/ImageColorChanger.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(ImageColorChanger)

void ImageColorChanger::Describe(vx::TypeBuilder<ImageColorChanger>& t) {
  t.Field("Image", &ImageColorChanger::Image)
      .Field("Color", &ImageColorChanger::Color)
      .Field("Ease", &ImageColorChanger::Ease)
      .Field("Time", &ImageColorChanger::Time);
}

void ImageColorChanger::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  // An unset or expired Image is skipped without a log line. There is no one-shot flag, so
  // entering again starts another tween towards the same colour.
  if (vx::Image* image = Image.Get()) vx::TweenColor(vx::Tweens::Of(GetWorld()), *image, Color, Time, Ease);
}

}  // namespace VornexTemplate::Animations
