// The zone before the finish gate that opens its doors when the line enters.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class Ending;

class EndingOpenTrigger : public vx::Component {
  VX_COMPONENT(EndingOpenTrigger)
 public:
  vx::Weak<Ending> ending;  // the gate to open

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Basic
