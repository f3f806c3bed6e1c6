#include "game/Camera/CameraProjectionDynamicChanging.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/Basic/MainLine.h"

#include <algorithm>
#include <cmath>

namespace VornexTemplate::Camera {

VX_DEFINE_COMPONENT(CameraProjectionDynamicChanging)

void CameraProjectionDynamicChanging::Describe(vx::TypeBuilder<CameraProjectionDynamicChanging>& t) {
  t.Field("ChangeProjection", &CameraProjectionDynamicChanging::ChangeProjection)
      .Hidden()
      .Field("ProjectionChangeTime", &CameraProjectionDynamicChanging::ProjectionChangeTime);
}

vx::Mat4 CameraProjectionDynamicChanging::MatrixLerp(const vx::Mat4& from, const vx::Mat4& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  vx::Mat4 out;
  for (int i = 0; i < 4; ++i) out[i] = from[i] + (to[i] - from[i]) * t;
  return out;
}

void CameraProjectionDynamicChanging::OnTriggerEnter(vx::Collider& other) {
  if (other.Object().GetComponent<Basic::MainLine>()) ChangeProjection = true;
}

void CameraProjectionDynamicChanging::Tick() {
  if (_changing) {
    // A request made while a change runs is dropped.
    ChangeProjection = false;
  } else if (ChangeProjection) {
    // Cleared here, not a frame later: a change that ends in its first late
    // tick would otherwise find the request still set and start again.
    ChangeProjection = false;
    _changing = true;
    _currentT = 0.0f;
  }
}

void CameraProjectionDynamicChanging::LateTick() {
  if (_changing) BlendStep();
}

void CameraProjectionDynamicChanging::BlendStep() {
  vx::Camera* camera = vx::Camera::Main(GetWorld());
  if (!camera) return;
  // The mode is read anew every step, so a switch made elsewhere mid-change
  // turns this change around.
  const bool wasOrthographic = camera->orthographic;
  // From the matrix the previous step set: each step closes a further part of the gap.
  const vx::Mat4 from = camera->ProjectionMatrix();
  camera->orthographic = !wasOrthographic;
  camera->ResetProjectionMatrix();
  const vx::Mat4 to = camera->ProjectionMatrix();
  camera->orthographic = wasOrthographic;

  // A time factor of 0 or less ends the change at once: a negative one would
  // never reach 1, and its curve would take the root of a negative progress.
  if (ProjectionChangeTime > 0.0f)
    _currentT += GetWorld().Time().deltaTime / (ProjectionChangeTime * 10.0f);
  else
    _currentT = 1.0f;
  if (_currentT < 1.0f) {
    const float f = wasOrthographic ? _currentT * _currentT : std::sqrt(_currentT);
    camera->SetProjectionMatrix(MatrixLerp(from, to, f));
  } else {
    // Also reached when the progress is not a number.
    _changing = false;
    camera->orthographic = !wasOrthographic;
    camera->ResetProjectionMatrix();
  }
}

}  // namespace VornexTemplate::Camera
