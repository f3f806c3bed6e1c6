// What MovingPosMax, RatateMax and ScaleMax share: when the line enters the
// trigger volume, AnimationObject runs through the steps, each reached over
// its own time and ease and followed by its own wait. No latch: every entry
// starts another chain from the current pose. The component names its list
// of steps (Steps) and what a step tweens (Tween); each keeps its own fields
// and scene-file names.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/EnteringLine.h"

namespace VornexTemplate::Animations {

template <class Chain>
class KeyframeChain : public vx::Component {
 public:
  vx::Weak<vx::SceneObject> AnimationObject;  // need not hold the trigger volume

  void OnTriggerEnter(vx::Collider& other) override {
    if (!Basic::EnteringLine(other)) return;
    vx::SceneObject* target = AnimationObject.Get();
    if (!target) return;
    vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
    vx::TweenSequence sequence = tweens.NewSequence();
    for (const auto& step : static_cast<const Chain&>(*this).Steps())
      sequence.Append(Chain::Tween(tweens, target->GetTransform(), step)).AppendWait(step.WaitTime);
  }
};

}  // namespace VornexTemplate::Animations
