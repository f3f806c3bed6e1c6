// The win zone past the finish gate: entering it starts the gate's win, shows
// 100 % at once and fires the line's win event; at the win it copies the
// celebration for the number of crowns collected.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class Ending;
class MainLine;

class EndingInvokeTrigger : public vx::Component {
  VX_COMPONENT(EndingInvokeTrigger)
 public:
  vx::Weak<Basic::Ending> Ending;     // the gate whose win is started
  vx::Weak<MainLine> Line;            // the scene's line, found at start
  vx::Weak<vx::SceneObject> crowns1;  // copied at the win with exactly 1 crown
  vx::Weak<vx::SceneObject> crowns2;  // with exactly 2 crowns
  vx::Weak<vx::SceneObject> crowns3;  // with 3 or more

  void OnStart() override;
  void OnTriggerEnter(vx::Collider& other) override;

  // Copies the template for the line's crown count at this zone's pose (none without a crown).
  void playsound();
};

}  // namespace VornexTemplate::Basic
