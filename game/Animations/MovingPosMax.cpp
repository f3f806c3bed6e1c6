/*
 * Plays a list of moves on AnimationObject when the line enters the trigger volume. OnTriggerEnter
 * turns the whole list into one tween sequence at once, and the world's tweens carry it on from
 * there.
 */
#include "game/Animations/MovingPosMax.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(MovingPosMax)

void MovingPosMax::Max::Describe(vx::TypeBuilder<Max>& r) {
  r.Field("Pos", &Max::Pos).Field("Ease", &Max::Ease).Field("PosTime", &Max::PosTime).Field("WaitTime", &Max::WaitTime);
}

void MovingPosMax::Describe(vx::TypeBuilder<MovingPosMax>& t) {
  t.Field("AnimationObject", &MovingPosMax::AnimationObject).Field("Position", &MovingPosMax::Position);
}

void MovingPosMax::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  vx::SceneObject* target = AnimationObject.Get();
  if (!target) return;
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  vx::TweenSequence sequence = tweens.NewSequence();
  // Steps run in list order: with PosTime 2 and WaitTime 1 on the first, the second starts moving
  // 3 seconds in.
  for (const Max& step : Position)
    sequence.Append(tweens.MoveTo(target->GetTransform(), step.Pos, step.PosTime, step.Ease)).AppendWait(step.WaitTime);
}

}  // namespace VornexTemplate::Animations
