/*
 * Opens the finish gate's doors and carries a finishing run to its win in two stages. InvokeWin
 * puts the line into its finish and schedules win, which runs WinWaitTime seconds later and asks
 * the line again whether the win still stands. The references both stages use are looked up once
 * in OnStart.
 */
#include "game/Basic/Ending.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/EndingInvokeTrigger.h"
#include "game/Basic/LineCamera.h"
#include "game/Basic/MainLine.h"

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

// A door or component that is not found leaves its reference empty; the methods below test each
// one and skip that part.
void Ending::OnStart() {
  Ending_Left = Object().FindChild("Ending_Left");
  Ending_Right = Object().FindChild("Ending_Right");
  EndTrigger = GetWorld().FindFirst<EndingInvokeTrigger>();
  MainLine = GetWorld().FindFirst<Basic::MainLine>();
}

void Ending::InvokeWin() {
  if (Basic::MainLine* line = MainLine.Get()) {
    line->BeginFinish();
    line->mainObjects.EnableTurn = false;
    // The camera stops where it is while the line runs on.
    if (LineCamera* camera = line->Follower(); camera && camera->IsFollowing()) camera->SetFollowing(false);
  }
  // Outside the check above, so the delayed call is made even without a line.
  Invoke("win", WinWaitTime);
}

void Ending::doopen() {
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  // Targets are absolute local z values: with Rate 2 the left door goes to -0.2 and the right to
  // 0.2, wherever they stand now.
  if (vx::SceneObject* left = Ending_Left.Get())
    tweens.MoveLocalZTo(left->GetTransform(), -kDoorTravel * Rate, OpenNeedTime);
  if (vx::SceneObject* right = Ending_Right.Get())
    tweens.MoveLocalZTo(right->GetTransform(), kDoorTravel * Rate, OpenNeedTime);
}

void Ending::win() {
  Basic::MainLine* line = MainLine.Get();
  // A run lost during the wait stays lost: no records, no result screen over
  // the revival prompt, no celebration.
  if (line && !line->WinDue()) return;
  if (line) line->GameOver(true, true);
  if (EndingInvokeTrigger* zone = EndTrigger.Get()) zone->playsound();
}

}  // namespace VornexTemplate::Basic
