/*
 * Turns its object once at start, then eases it each frame toward the followed object's position
 * plus a fixed offset.
 */
#include "game/Basic/ObjectFollower.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Interpolation.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(ObjectFollower)
void ObjectFollower::Describe(vx::TypeBuilder<ObjectFollower>& t) {
  t.Field("FollowObject", &ObjectFollower::FollowObject)
      .Field("SmoothTime", &ObjectFollower::SmoothTime)
      .Field("Velocity", &ObjectFollower::Velocity)
      .Field("Position", &ObjectFollower::Position)
      .Field("Rotation", &ObjectFollower::Rotation);
}

void ObjectFollower::OnStart() { GetTransform().Rotate(Rotation); }

void ObjectFollower::Tick() {
  vx::SceneObject* followed = FollowObject.Get();
  // With nothing to follow, both the position and the stored Velocity stay as they are.
  if (!followed) return;
  const float delta = GetWorld().Time().deltaTime;
  const vx::Vec3 target = followed->GetTransform().Position() + Position;
  // The smoothing time grows with the frame time (0.375 s at 60 fps by default).
  const float smoothing = SmoothTime * (delta * 45.0f);
  vx::Transform& t = GetTransform();
  // SmoothDamp reads Velocity and writes it back, so clearing it between frames would lose the
  // built-up speed and make the motion lag.
  t.SetPosition(vx::SmoothDamp(t.Position(), target, Velocity, smoothing, delta));
}

}  // namespace VornexTemplate::Basic
