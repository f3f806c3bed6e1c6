/*
 * Recognises the line by its component, not by a tag or an object name.
 */
#include "game/Basic/EnteringLine.h"

#include "engine/physics/Collider.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

MainLine* EnteringLine(const vx::Collider& other) { return other.Object().GetComponent<MainLine>(); }

}  // namespace VornexTemplate::Basic
