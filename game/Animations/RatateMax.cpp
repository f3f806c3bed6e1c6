/*
 * Supplies a keyframe chain with its rotation steps, handing one entry's Euler degrees, duration
 * and ease to RotateTo.
 */
#include "game/Animations/RatateMax.h"

#include "engine/core/Reflection.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(RatateMax)

void RatateMax::Max::Describe(vx::TypeBuilder<Max>& r) {
  r.Field("Rot", &Max::Rot).Field("PosTime", &Max::PosTime).Field("Ease", &Max::Ease).Field("WaitTime", &Max::WaitTime);
}

void RatateMax::Describe(vx::TypeBuilder<RatateMax>& t) {
  t.Field("AnimationObject", &RatateMax::AnimationObject).Field("Rotate", &RatateMax::Rotate);
}

// Returns the handle of the turn alone, which lasts PosTime; WaitTime is not read here.
vx::TweenHandle RatateMax::Tween(vx::Tweens& tweens, vx::Transform& transform, const Max& step) {
  return tweens.RotateTo(transform, step.Rot, step.PosTime, step.Ease);
}

}  // namespace VornexTemplate::Animations
