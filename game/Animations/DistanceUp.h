// Scenery that starts the level sunk DownValue below its place and rises back
// into it once CheckObject comes within CheckDistance while the run is under way.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace VornexTemplate::Animations {

class DistanceUp : public vx::Component {
  VX_COMPONENT(DistanceUp)
 public:
  vx::Weak<vx::SceneObject> CheckObject;  // whose distance is measured
  float DownValue = 10.0f;                // world units below its place at start
  float CheckDistance = 20.0f;            // rises at this distance or nearer
  vx::Ease Ease = vx::Ease::InOutSine;
  float Time = 1.0f;  // seconds of one rise tween

  void OnCreate() override;
  void OnStart() override;
  void Tick() override;

  const vx::Vec3& Original() const { return OriginalPosition; }

 private:
  vx::Vec3 OriginalPosition{0.0f, 0.0f, 0.0f};  // world position at creation: where it rises to
  // Every frame in range starts a rise tween from the pose of that moment,
  // and of overlapping tweens the newest one's value stands. That value
  // depends only on where the one before it stood, so every older tween is
  // invisible: it is killed, and at most two run. See docs/animations.md.
  vx::TweenHandle newest_;
  vx::TweenHandle previous_;
  float newestTime_ = 0.0f;
  float previousTime_ = 0.0f;
};

}  // namespace VornexTemplate::Animations
