/*
 * Poses the camera rig each frame and moves it toward the line, then checks whether the line's run
 * has ended. The settings are read afresh in each follow step, so changes made by tweens show up
 * without further calls. Once the run has ended, following is switched off and those tweens are
 * killed.
 */
#include "game/Camera/CameraFollower.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Interpolation.h"
#include "game/Basic/MainLine.h"

#include <cmath>

namespace VornexTemplate::Camera {

VX_DEFINE_COMPONENT(CameraFollower)

void CameraFollower::Describe(vx::TypeBuilder<CameraFollower>& t) {
  t.Field("Player", &CameraFollower::Player)
      .Field("AddPosition", &CameraFollower::AddPosition)
      .Field("Rotate", &CameraFollower::Rotate)
      .Field("DistanceFromObject", &CameraFollower::DistanceFromObject)
      .Field("FollowSpeed", &CameraFollower::FollowSpeed)
      .Field("Following", &CameraFollower::Following);
}

void CameraFollower::OnStart() {
  // A rig without children leaves Camera empty, and FollowStep then skips only the distance step.
  if (Object().ChildCount() > 0) Camera = &Object().Child(0);
}

void CameraFollower::Tick() {
  if (Following) FollowStep();
  StopCheck();
}

void CameraFollower::FollowStep() {
  vx::Transform& rig = GetTransform();
  rig.SetEuler(Rotate);
  if (vx::SceneObject* camera = Camera.Get())
    camera->GetTransform().SetLocalPosition({0.0f, 0.0f, -DistanceFromObject});
  const Basic::MainLine* line = Player.Get();
  // Without a line the rotation and camera distance above still apply; only the rig's position
  // stays put.
  if (!line) return;
  const vx::Vec3 target = line->GetTransform().Position() + AddPosition;
  // Per frame and not corrected for frame rate, as the level's camera was tuned.
  const float t = std::abs(FollowSpeed * GetWorld().Time().deltaTime);
  // Slerp works on direction and length from the world origin, so the path can curve. By default t
  // is 0.02 at 60 fps.
  rig.SetPosition(vx::Slerp(rig.Position(), target, t));
}

void CameraFollower::StopCheck() {
  const Basic::MainLine* line = Player.Get();
  // Testing Following makes the shutdown happen once, not on every frame after the stop.
  if (!line || !(line->Is_Stop && line->Over) || !Following) return;
  Following = false;
  for (const auto* tween : {&DoPos, &DoRot, &DoDis, &DoSpe}) (*tween)->Kill();
}

}  // namespace VornexTemplate::Camera
