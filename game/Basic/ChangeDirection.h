// A trigger volume that makes the line turn without a tap, once: the first
// time the line enters it, whatever the run state, the turn switch or the
// turn latch say. A 45-degree turn also trims the corner on the next frame.
// A revival at a crown before it arms it again.
#pragma once

#include "game/Basic/PathTrigger.h"

namespace VornexTemplate::Basic {

class ChangeDirection : public PathTrigger {
  VX_COMPONENT(ChangeDirection)
 public:
  static constexpr double kEndTurnDelay = 0.005;  // under one frame: the trim runs on the next frame

  bool Turn45 = false;  // a 45-degree turn: the line's EndTurn trims the corner afterwards
  bool Done = false;    // set at the first turn; the volume acts again only after a revival before it

  void OnTriggerEnter(vx::Collider& other) override;
  void Rearm() override { Done = false; }
};

}  // namespace VornexTemplate::Basic
