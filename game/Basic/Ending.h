// The finish gate: two door children, "Ending_Left" and "Ending_Right", that
// slide apart when the line comes near, and the win a moment after the line
// enters the win zone (turning off, the camera stopped, then the line's win
// and the crown-count celebration).
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class EndingInvokeTrigger;
class MainLine;

class Ending : public vx::Component {
  VX_COMPONENT(Ending)
 public:
  static constexpr float kDoorTravel = 0.1f;  // local z of an open door, times Rate

  vx::Weak<Basic::MainLine> MainLine;        // the scene's line, found at start
  vx::Weak<EndingInvokeTrigger> EndTrigger;  // the scene's win zone, found at start
  float Rate = 1.0f;                         // opening width: doors go to local z = -/+ 0.1 × Rate
  float OpenNeedTime = 1.0f;                 // seconds the doors take to open
  float WinWaitTime = 1.0f;                  // seconds from entering the win zone to the win
  vx::Weak<vx::SceneObject> Ending_Left;     // the child named "Ending_Left", found at start
  vx::Weak<vx::SceneObject> Ending_Right;    // the child named "Ending_Right", found at start

  void OnStart() override;

  // Starts the win: no more turning, the camera stops, the win after WinWaitTime.
  void InvokeWin();
  // Slides the doors open (again towards the same targets if already open).
  void doopen();
  // The delayed call "win": the line's win, then the crown-count celebration;
  // nothing if the run was lost since it entered the win zone.
  void win();
};

}  // namespace VornexTemplate::Basic
