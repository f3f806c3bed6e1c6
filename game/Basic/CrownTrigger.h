// A crown's pickup zone: stays centred on its crown and tells it each time
// the line enters. Its object needs a collider (a trigger volume in a working
// scene); adding the component adds a box collider when there is none.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {

class Crown;

class CrownTrigger : public vx::Component {
  VX_COMPONENT(CrownTrigger)
 public:
  vx::Weak<Crown> TargetCrown;  // the crown this zone belongs to

  void Tick() override;
  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Basic
