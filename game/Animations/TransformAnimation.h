// Moves, turns and scales its own object to a target pose, once per level
// load: by song time, or when a trigger's event list calls LaunchAnimation.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace VornexTemplate::Animations {

class TransformAnimation : public vx::Component {
  VX_COMPONENT(TransformAnimation)
 public:
  struct Ani_Position {
    vx::Vec3 Position{0.0f, 0.0f, 0.0f};
    vx::Ease Ease = vx::Ease::InOutSine;
    float Time = 0.0f;
    bool SpaceWorld = true;  // false: relative to the parent
    static void Describe(vx::TypeBuilder<Ani_Position>& r);
  };
  struct Ani_Rotation {
    vx::Vec3 Rotation{0.0f, 0.0f, 0.0f};  // Euler degrees, each angle the shortest way
    vx::Ease Ease = vx::Ease::InOutSine;
    float Time = 0.0f;
    bool SpaceWorld = true;
    static void Describe(vx::TypeBuilder<Ani_Rotation>& r);
  };
  struct Ani_Scale {
    vx::Vec3 Scale{1.0f, 1.0f, 1.0f};  // always the local scale
    vx::Ease Ease = vx::Ease::InOutSine;
    float Time = 0.0f;
    static void Describe(vx::TypeBuilder<Ani_Scale>& r);
  };

  bool EnablePosition = true;
  Ani_Position Position;
  bool EnableRotation = true;
  Ani_Rotation Rotation;
  bool EnableScale = true;
  Ani_Scale Scale;
  bool LaunchByTime = false;
  float WaitTime = 0.0f;  // seconds of song time

  void Tick() override;
  // Launches every enabled channel not launched yet; later calls do nothing for them.
  void LaunchAnimation();

  bool PositionLaunched() const { return Done_Pos; }
  bool RotationLaunched() const { return Done_Rot; }
  bool ScaleLaunched() const { return Done_Sca; }

 private:
  friend struct Captures;
  // "GetTransformData": the object's current pose into the enabled channels' targets.
  void Get();

  bool Done_Pos = false;
  bool Done_Rot = false;
  bool Done_Sca = false;
};

}  // namespace VornexTemplate::Animations
