// The tweens a changer starts as the line enters it: fields of one owner,
// each eased to its target over the changer's one Time and Ease, in the
// order given. The owner is the tweens' target (a camera, a light), or, for
// what is not a Trackable (the scene fog), a holder that outlives the target.
#pragma once

#include "engine/tween/Tweens.h"

#include <type_traits>

namespace VornexTemplate::Animations {

template <class Owner>
class FieldTweens {
 public:
  FieldTweens(vx::Tweens& tweens, Owner& owner, float time,
              vx::Ease ease) requires std::derived_from<Owner, vx::Trackable>
      : FieldTweens(tweens, owner, owner, time, ease) {}
  FieldTweens(vx::Tweens& tweens, vx::Trackable& target, Owner& holder, float time, vx::Ease ease)
      : tweens_(tweens), target_(target), owner_(holder), time_(time), ease_(ease) {}

  template <vx::TweenValue V>
  const FieldTweens& To(V Owner::*field, const std::type_identity_t<V>& end) const {
    tweens_.To(target_, owner_, field, end, time_, ease_);
    return *this;
  }

 private:
  vx::Tweens& tweens_;
  vx::Trackable& target_;
  Owner& owner_;
  float time_;
  vx::Ease ease_;
};

}  // namespace VornexTemplate::Animations
