/*
 * Supplies a keyframe chain with its position steps: Steps exposes the authored list, and Tween
 * turns one entry into a MoveTo tween.
 */
#include "game/Animations/MovingPosMax.h"

#include "engine/core/Reflection.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(MovingPosMax)

void MovingPosMax::Max::Describe(vx::TypeBuilder<Max>& r) {
  r.Field("Pos", &Max::Pos).Field("Ease", &Max::Ease).Field("PosTime", &Max::PosTime).Field("WaitTime", &Max::WaitTime);
}

void MovingPosMax::Describe(vx::TypeBuilder<MovingPosMax>& t) {
  t.Field("AnimationObject", &MovingPosMax::AnimationObject).Field("Position", &MovingPosMax::Position);
}

// Only the movement is built here; WaitTime is not part of the tween.
vx::TweenHandle MovingPosMax::Tween(vx::Tweens& tweens, vx::Transform& transform, const Max& step) {
  return tweens.MoveTo(transform, step.Pos, step.PosTime, step.Ease);
}

}  // namespace VornexTemplate::Animations
