/*
 * Turns AnimationObject through a list of rotations when the line enters the trigger volume. The
 * chain is queued in full during that one call, so nothing here runs per frame.
 */
#include "game/Animations/RatateMax.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(RatateMax)

void RatateMax::Max::Describe(vx::TypeBuilder<Max>& r) {
  r.Field("Rot", &Max::Rot).Field("PosTime", &Max::PosTime).Field("Ease", &Max::Ease).Field("WaitTime", &Max::WaitTime);
}

void RatateMax::Describe(vx::TypeBuilder<RatateMax>& t) {
  t.Field("AnimationObject", &RatateMax::AnimationObject).Field("Rotate", &RatateMax::Rotate);
}

void RatateMax::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  vx::SceneObject* target = AnimationObject.Get();
  if (!target) return;
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  vx::TweenSequence sequence = tweens.NewSequence();
  // WaitTime follows its own step's turn, so the last step's wait only lengthens the sequence, and
  // an empty Rotate appends nothing.
  for (const Max& step : Rotate)
    sequence.Append(tweens.RotateTo(target->GetTransform(), step.Rot, step.PosTime, step.Ease))
        .AppendWait(step.WaitTime);
}

}  // namespace VornexTemplate::Animations
