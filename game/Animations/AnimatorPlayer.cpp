/*
 * Switches the listed animators off at start and on again at an entry that Basic::EnteringLine
 * accepts. No state records that this happened, so a later entry enables them again, even ones
 * switched off in between.
 */
#include "game/Animations/AnimatorPlayer.h"

#include "engine/core/Reflection.h"
#include "engine/render/Animator.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(AnimatorPlayer)

void AnimatorPlayer::Describe(vx::TypeBuilder<AnimatorPlayer>& t) { t.Field("Animators", &AnimatorPlayer::Animators); }

void AnimatorPlayer::OnStart() {
  for (const auto& animator : Animators)
    if (vx::Animator* a = animator.Get()) a->SetEnabled(false);
}

void AnimatorPlayer::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other)) return;
  for (const auto& animator : Animators)
    if (vx::Animator* a = animator.Get()) a->SetEnabled(true);
}

}  // namespace VornexTemplate::Animations
