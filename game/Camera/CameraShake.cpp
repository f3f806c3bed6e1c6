/*
 * Shakes an object by replacing one random offset on its local position with another in each late
 * tick, until a routine started by that same tick clears the flag that keeps it going.
 */
#include "game/Camera/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

namespace VornexTemplate::Camera {

VX_DEFINE_COMPONENT(CameraShake)

void CameraShake::Describe(vx::TypeBuilder<CameraShake>& t) {
  t.Field("startShake", &CameraShake::startShake)
      .Hidden()
      .Field("seconds", &CameraShake::seconds)
      .Hidden()
      .Field("started", &CameraShake::started)
      .Hidden()
      .Field("quake", &CameraShake::quake)
      .Hidden()
      .Operation("ShakeFor", &CameraShake::ShakeFor);
}

void CameraShake::ShakeFor(float a, float b) {
  seconds = a;
  started = true;
  startShake = true;
  quake = b;
}

void CameraShake::LateTick() {
  if (startShake) {
    // Only our own previous offset comes off, so moves made by others since stay.
    vx::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() - deltaPos);
    // Kept until the next shaking tick takes it off again; at quake 3 it is at most 0.6 long.
    deltaPos = vx::Random::InsideUnitSphere() * (quake / 5.0f);
    t.SetLocalPosition(t.LocalPosition() + deltaPos);
  }
  if (started) {
    StartRoutine(WaitForSecond(seconds));
    // Cleared once the timer runs, or every later tick would start another.
    started = false;
  }
}

vx::Routine CameraShake::WaitForSecond(float a) {
  co_await vx::WaitSeconds{a};
  startShake = false;
}

}  // namespace VornexTemplate::Camera
