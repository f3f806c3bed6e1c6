/*
 * Runs the finish in two separate steps: doopen starts the two door tweens, while InvokeWin locks
 * turning, stops the camera and queues win. When that delay is over, win gives the line its
 * winning GameOver and then asks the win zone for the celebration. The references are weak and
 * looked up once in OnStart, so each use tests for null and a scene without a door, line or zone
 * just skips that part.
 */
#include "game/Basic/Ending.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/EndingInvokeTrigger.h"
#include "game/Basic/MainLine.h"
#include "game/Camera/CameraFollower.h"

namespace VornexTemplate::Basic {

VX_DEFINE_COMPONENT(Ending)

void Ending::Describe(vx::TypeBuilder<Ending>& t) {
  t.Field("MainLine", &Ending::MainLine)
      .Field("EndTrigger", &Ending::EndTrigger)
      .Field("Rate", &Ending::Rate)
      .Field("OpenNeedTime", &Ending::OpenNeedTime)
      .Field("WinWaitTime", &Ending::WinWaitTime)
      .Field("Ending_Left", &Ending::Ending_Left)
      .Field("Ending_Right", &Ending::Ending_Right)
      .Operation("InvokeWin", &Ending::InvokeWin)
      .Operation("doopen", &Ending::doopen)
      .Operation("win", &Ending::win);
}

void Ending::OnStart() {
  Ending_Left = Object().FindChild("Ending_Left");
  Ending_Right = Object().FindChild("Ending_Right");
  EndTrigger = GetWorld().FindFirst<EndingInvokeTrigger>();
  MainLine = GetWorld().FindFirst<Basic::MainLine>();
}

void Ending::InvokeWin() {
  if (Basic::MainLine* line = MainLine.Get()) {
    line->mainObjects.EnableTurn = false;
    // The camera stops where it is while the line runs on.
    const vx::Camera* camera = line->mainObjects.MainCamera.Get();
    // The follower sits on the camera's parent, so a camera without a parent leaves nothing to
    // stop.
    const vx::SceneObject* rig = camera ? camera->Object().Parent() : nullptr;
    auto* follower = rig ? rig->GetComponent<Camera::CameraFollower>() : nullptr;
    if (follower && follower->Following) follower->Following = false;
  }
  // Outside the line test, so the call is queued even when no line was found. The string must stay
  // equal to the operation name in Describe.
  Invoke("win", WinWaitTime);
}

void Ending::doopen() {
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  // Targets are absolute local z values: Rate 2 sends the left door to -0.2 and the right one to
  // +0.2.
  if (vx::SceneObject* left = Ending_Left.Get())
    tweens.MoveLocalZTo(left->GetTransform(), -kDoorTravel * Rate, OpenNeedTime);
  if (vx::SceneObject* right = Ending_Right.Get())
    tweens.MoveLocalZTo(right->GetTransform(), kDoorTravel * Rate, OpenNeedTime);
}

void Ending::win() {
  if (Basic::MainLine* line = MainLine.Get()) line->GameOver(true, true);
  if (EndingInvokeTrigger* zone = EndTrigger.Get()) zone->playsound();
}

}  // namespace VornexTemplate::Basic
