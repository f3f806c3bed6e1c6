// Makes its object trail smoothly after another one at a fixed world offset.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VornexTemplate::Basic {

class ObjectFollower : public vx::Component {
  VX_COMPONENT(ObjectFollower)
 public:
  vx::Weak<vx::SceneObject> FollowObject;
  float SmoothTime = 0.5f;
  vx::Vec3 Velocity{0.0f, 0.0f, 0.0f};  // the smoothing state, carried from frame to frame
  vx::Vec3 Position{0.0f, 0.0f, 0.0f};  // world-axis offset from the followed object
  vx::Vec3 Rotation{0.0f, 0.0f, 0.0f};  // Euler degrees, applied once at start

  void OnStart() override;
  void Tick() override;
};

}  // namespace VornexTemplate::Basic
