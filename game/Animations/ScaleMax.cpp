/*
 * Supplies a keyframe chain with its scale steps, each turned into one ScaleTo tween.
 */
#include "game/Animations/ScaleMax.h"

#include "engine/core/Reflection.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(ScaleMax)

void ScaleMax::Max::Describe(vx::TypeBuilder<Max>& r) {
  r.Field("Scale", &Max::Scale)
      .Field("PosTime", &Max::PosTime)
      .Field("Ease", &Max::Ease)
      .Field("WaitTime", &Max::WaitTime);
}

void ScaleMax::Describe(vx::TypeBuilder<ScaleMax>& t) {
  t.Field("AnimationObject", &ScaleMax::AnimationObject).Field("Sca", &ScaleMax::Sca);
}

// An entry left at its default scale shrinks the object to nothing, since Max::Scale starts at 0,
// 0, 0.
vx::TweenHandle ScaleMax::Tween(vx::Tweens& tweens, vx::Transform& transform, const Max& step) {
  return tweens.ScaleTo(transform, step.Scale, step.PosTime, step.Ease);
}

}  // namespace VornexTemplate::Animations
