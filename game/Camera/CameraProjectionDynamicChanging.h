// A trigger volume that switches the main camera between perspective and
// orthographic when the line passes through it, blending the projection matrix
// element by element toward the other mode's and flipping the mode at the end.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix.h"

namespace VornexTemplate::Camera {

class CameraProjectionDynamicChanging : public vx::Component {
  VX_COMPONENT(CameraProjectionDynamicChanging)
 public:
  bool ChangeProjection = false;      // a change is requested
  float ProjectionChangeTime = 1.0f;  // a change lasts 10 x this many seconds; 0 or less ends at once

  // Element by element from + (to - from) * t, with t clamped to 0..1.
  static vx::Mat4 MatrixLerp(const vx::Mat4& from, const vx::Mat4& to, float t);

  void OnTriggerEnter(vx::Collider& other) override;
  void Tick() override;
  void LateTick() override;

 private:
  void BlendStep();

  bool _changing = false;  // a change is running
  float _currentT = 0.0f;  // progress of the running change; it ends at 1
};

}  // namespace VornexTemplate::Camera
