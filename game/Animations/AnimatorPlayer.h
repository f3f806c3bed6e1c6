// Holds a list of animators still from the start of the level until the line
// enters the trigger volume, then lets them play.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace vx {
class Animator;
}

namespace VornexTemplate::Animations {

class AnimatorPlayer : public vx::Component {
  VX_COMPONENT(AnimatorPlayer)
 public:
  std::vector<vx::Weak<vx::Animator>> Animators;  // unset entries are skipped

  void OnStart() override;
  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Animations
