/*
 * Overwrites the speed factor of an entering line, with no restore when it leaves.
 */
#include "game/Basic/SpeedChanger.h"

#include "engine/core/Reflection.h"
#include "game/Basic/EnteringLine.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(SpeedChanger)

void SpeedChanger::Describe(vx::TypeBuilder<SpeedChanger>& t) { t.Field("Speed", &SpeedChanger::Speed); }

void SpeedChanger::OnTriggerEnter(vx::Collider& other) {
  // A Speed of 3 makes the head travel 15 units per second.
  if (MainLine* line = EnteringLine(other)) line->mainObjects.Speed = Speed;
}

}  // namespace VornexTemplate::Basic
