// The trigger test of the scenery components: they act only when the body that
// entered their volume belongs to the line.
#pragma once

#include "engine/physics/Collider.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Animations {

// The entering collider's scene object carries a MainLine.
inline bool EnteredByLine(const vx::Collider& other) {
  return other.Object().GetComponent<Basic::MainLine>() != nullptr;
}

}  // namespace VornexTemplate::Animations
