// A one-shot trigger volume: the first time the line enters it, it invokes
// onTriggerEnter (for example a TransformAnimation's LaunchAnimation).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace VornexTemplate::Animations {

class AnimationLauncher : public vx::Component {
  VX_COMPONENT(AnimationLauncher)
 public:
  vx::EventList onTriggerEnter;

  void OnTriggerEnter(vx::Collider& other) override;

  bool Fired() const { return Done; }

 private:
  bool Done = false;  // never cleared until the level loads again; a revival does not re-arm it
};

}  // namespace VornexTemplate::Animations
