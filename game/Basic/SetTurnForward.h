// A trigger volume that gives the line a new pair of headings to turn between.
// The current heading stays; the next turn goes to the new first heading,
// or to the second when the line already faces the first.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VornexTemplate::Basic {

class SetTurnForward : public vx::Component {
  VX_COMPONENT(SetTurnForward)
 public:
  vx::Vec3 NewTurnFoward1{0.0f, 90.0f, 0.0f};  // new first heading, world Euler degrees
  vx::Vec3 NewTurnFoward2{0.0f, 0.0f, 0.0f};   // new second heading, world Euler degrees

  void OnTriggerEnter(vx::Collider& other) override;
};

}  // namespace VornexTemplate::Basic
