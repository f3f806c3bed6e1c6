/*
 * Scales AnimationObject through a list of sizes when the line enters the trigger volume. Other
 * colliders are ignored, and so is an entry while no target object is set.
 */
#include "game/Animations/ScaleMax.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/EnteringLine.h"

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

void ScaleMax::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  vx::SceneObject* target = AnimationObject.Get();
  if (!target) return;
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  vx::TweenSequence sequence = tweens.NewSequence();
  // Each scale is an end value, not a factor on the one before: steps of 2 and then 3 finish at 3,
  // not 6.
  for (const Max& step : Sca)
    sequence.Append(tweens.ScaleTo(target->GetTransform(), step.Scale, step.PosTime, step.Ease))
        .AppendWait(step.WaitTime);
}

}  // namespace VornexTemplate::Animations
