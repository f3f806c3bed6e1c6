// A trigger volume that flips the own active flag of each listed object every
// time the line enters it: a second entry flips them all back, and an object
// listed twice ends as it was. A revival at a crown before it puts the objects
// back as they were when the line first entered it after that crown.
#pragma once

#include "game/Basic/PathTrigger.h"

#include <utility>
#include <vector>

namespace VornexTemplate::Basic {

class SetActive : public PathTrigger {
  VX_COMPONENT(SetActive)
 public:
  std::vector<vx::Weak<vx::SceneObject>> Objects;  // flipped in order; missing entries are skipped

  void OnTriggerEnter(vx::Collider& other) override;
  void Rearm() override;

 private:
  // The listed objects' own flags before the first entry since the newest crown.
  std::vector<std::pair<vx::Weak<vx::SceneObject>, bool>> before_;
};

}  // namespace VornexTemplate::Basic
