/*
 * Invokes the bound event list on the first entry that Basic::EnteringLine accepts, then latches
 * Done so that later entries do nothing.
 */
#include "game/Animations/AnimationLauncher.h"

#include "engine/core/Reflection.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Animations {

VX_DEFINE_COMPONENT(AnimationLauncher)

void AnimationLauncher::Describe(vx::TypeBuilder<AnimationLauncher>& t) {
  t.Field("onTriggerEnter", &AnimationLauncher::onTriggerEnter);
}

void AnimationLauncher::OnTriggerEnter(vx::Collider& other) {
  if (!Basic::EnteringLine(other) || Done) return;
  onTriggerEnter.Invoke();
  // Set after Invoke returns: a listener that asks Fired() during the call still gets false.
  Done = true;
}

}  // namespace VornexTemplate::Animations
