// The camera rig's follower: gives the rig a fixed world rotation, keeps its
// first child (the camera) a set distance behind the pivot, and pulls the rig
// toward the line with lag. Stops by itself once a lost line stands stopped.
#pragma once

#include "engine/core/NotCopied.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenHandle.h"
#include "game/Basic/LineCamera.h"

namespace VornexTemplate::Basic {
class MainLine;
}

namespace VornexTemplate::Camera {

class CameraFollower : public Basic::LineCamera {
  VX_COMPONENT(CameraFollower)
 public:
  vx::Weak<Basic::MainLine> Player;        // the followed line
  vx::Vec3 AddPosition{0.0f, 0.0f, 0.0f};  // world-axis offset from the line to the rig's target
  vx::Vec3 Rotate{45.0f, 45.0f, 0.0f};     // the rig's world rotation, Euler degrees
  float DistanceFromObject = 25.0f;        // camera distance behind the pivot, along the rig's -z
  float FollowSpeed = 1.2f;                // per-frame factor is |FollowSpeed * deltaTime|
  bool Following = true;                   // master switch of the follow step
  // The tweens camera triggers run on the four fields above. A copy of the rig
  // must not kill the original's tweens, so copies start with none.
  vx::NotCopied<vx::TweenHandle> DoPos;
  vx::NotCopied<vx::TweenHandle> DoRot;
  vx::NotCopied<vx::TweenHandle> DoDis;
  vx::NotCopied<vx::TweenHandle> DoSpe;

  void OnStart() override;
  void Tick() override;

  bool IsFollowing() const override { return Following; }
  void SetFollowing(bool following) override { Following = following; }

 private:
  void FollowStep();
  void StopCheck();

  vx::Weak<vx::SceneObject> Camera;  // the rig's first child, taken at start
};

}  // namespace VornexTemplate::Camera
