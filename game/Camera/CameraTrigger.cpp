/*
 * When the line enters, the linked rig gets up to four tweens, one for each property switched on,
 * all with the same duration and easing. Their handles are kept in the rig and not in the trigger,
 * so a later trigger on the same rig can kill what an earlier one started. The killing has to come
 * before the new handles are stored, or it would end the new tweens.
 */
#include "game/Camera/CameraTrigger.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/MainLine.h"
#include "game/Camera/CameraFollower.h"

namespace VornexTemplate::Camera {

VX_DEFINE_COMPONENT(CameraTrigger)

void CameraTrigger::Describe(vx::TypeBuilder<CameraTrigger>& t) {
  t.Field("SetCamera", &CameraTrigger::SetCamera)
      .Field("ActivePosition", &CameraTrigger::ActivePosition)
      .Field("NewAddPosition", &CameraTrigger::NewAddPosition)
      .Field("ActiveRotate", &CameraTrigger::ActiveRotate)
      .Field("NewRotate", &CameraTrigger::NewRotate)
      .Field("ActiveDistance", &CameraTrigger::ActiveDistance)
      .Field("NewDistance", &CameraTrigger::NewDistance)
      .Field("ActiveSpeed", &CameraTrigger::ActiveSpeed)
      .Field("NewFollowSpeed", &CameraTrigger::NewFollowSpeed)
      .Field("Ease", &CameraTrigger::Ease)
      .Field("NeedTime", &CameraTrigger::NeedTime);
}

void CameraTrigger::OnTriggerEnter(vx::Collider& other) {
  if (!other.Object().GetComponent<Basic::MainLine>()) return;
  CameraFollower* rig = SetCamera.Get();
  if (!rig) return;
  // Whatever the switches say, the previous retargeting stops where it is.
  for (const auto* tween : {&rig->DoPos, &rig->DoRot, &rig->DoDis, &rig->DoSpe}) (*tween)->Kill();
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  // A property whose switch is off gets no new tween and stays where the kill left it, even if
  // that is between two views.
  if (ActivePosition) *rig->DoPos = tweens.To(*rig, &CameraFollower::AddPosition, NewAddPosition, NeedTime, Ease);
  if (ActiveRotate) *rig->DoRot = tweens.To(*rig, &CameraFollower::Rotate, NewRotate, NeedTime, Ease);
  if (ActiveDistance) *rig->DoDis = tweens.To(*rig, &CameraFollower::DistanceFromObject, NewDistance, NeedTime, Ease);
  if (ActiveSpeed) *rig->DoSpe = tweens.To(*rig, &CameraFollower::FollowSpeed, NewFollowSpeed, NeedTime, Ease);
}

}  // namespace VornexTemplate::Camera
