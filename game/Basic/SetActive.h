// A trigger volume that flips the own active flag of each listed object every
// time the line enters it: a second entry flips them all back, and an object
// listed twice ends as it was.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace VornexTemplate::Basic {

class SetActive : public vx::Component {
  VX_COMPONENT(SetActive)
 public:
  std::vector<vx::Weak<vx::SceneObject>> Objects;  // flipped in order; missing entries are skipped

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Basic
