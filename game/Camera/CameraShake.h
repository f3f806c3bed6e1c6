// Jitters its object's local position by a fresh random offset in every late
// tick for a set time; on the camera (or an object of the rig) it shakes the view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace VornexTemplate::Camera {

class CameraShake : public vx::Component {
  VX_COMPONENT(CameraShake)
 public:
  bool startShake = false;  // shaking is active
  float seconds = 7.0f;     // duration, read when the timer starts
  bool started = false;     // requested; the timer has not been started yet
  float quake = 3.0f;       // strength: offsets are at most |quake| / 5 long

  // Requests a shake of `a` seconds at strength `b`, from the next late tick.
  void ShakeFor(float a, float b);
  void LateTick() override;
  // Ends the shaking after `a` seconds of game time. Every request starts its
  // own and none cancels another, so the earliest to expire ends the shake.
  vx::Routine WaitForSecond(float a);

 private:
  vx::Vec3 deltaPos{0.0f, 0.0f, 0.0f};  // the offset now added to the local position
};

}  // namespace VornexTemplate::Camera
