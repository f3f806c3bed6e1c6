// Scenery that starts the level sunk DownValue below its place and rises back
// into it once CheckObject comes within CheckDistance while the run is under
// way: one rise, started the first frame in range, home in Time seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace VornexTemplate::Animations {

class DistanceUp : public vx::Component {
  VX_COMPONENT(DistanceUp)
 public:
  vx::Weak<vx::SceneObject> CheckObject;  // whose distance is measured
  float DownValue = 10.0f;                // world units below its place at start
  float CheckDistance = 20.0f;            // rises at this distance or nearer
  vx::Ease Ease = vx::Ease::InOutSine;
  float Time = 1.0f;  // seconds of the rise

  void OnCreate() override;
  void OnStart() override;
  void Tick() override;

  const vx::Vec3& Original() const { return OriginalPosition; }

 private:
  vx::Vec3 OriginalPosition{0.0f, 0.0f, 0.0f};  // world position at creation: where it rises to
  // The rise has started. Restarting it every frame in range would ease it
  // anew from each frame's pose, so that it crept up and arrived only after
  // the line had gone by.
  bool rising_ = false;
};

}  // namespace VornexTemplate::Animations
