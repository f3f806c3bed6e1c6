#include "game/Camera/ScreenAnchor.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace VornexTemplate::Camera {

VX_DEFINE_COMPONENT(ScreenAnchor)

void ScreenAnchor::Describe(vx::TypeBuilder<ScreenAnchor>& t) { t.Priority(kExecutionOrder); }

namespace {
vx::Camera* ParentCamera(const vx::Component& c) {
  const vx::SceneObject* parent = c.Object().Parent();
  return parent ? parent->GetComponent<vx::Camera>() : nullptr;
}
}  // namespace

void ScreenAnchor::OnStart() {
  const vx::Camera* camera = ParentCamera(*this);
  const vx::Transform& t = GetTransform();
  // Only a point in front of a perspective camera has a look to keep.
  const float tanHalf = camera ? std::tan(glm::radians(camera->fieldOfView) * 0.5f) : 0.0f;
  const float depth = t.LocalPosition().z;
  if (!camera || camera->orthographic || !(depth > 0.0f) || !(tanHalf > 0.0f)) return;
  position_ = t.LocalPosition();
  scale_ = t.LocalScale();
  // Device units per local unit vertically; x is divided by the aspect when used.
  const float perUnit = 1.0f / (depth * tanHalf);
  screen_ = {position_.x * perUnit, position_.y * perUnit, perUnit};
  anchored_ = true;
}

void ScreenAnchor::LateTick() {
  const vx::Camera* camera = ParentCamera(*this);
  if (!anchored_ || !camera) return;
  const vx::Mat4 p = camera->ProjectionMatrix();
  // View space looks down -z: the local depth d is at view z = -d.
  const float z = -position_.z;
  const float w = p[2][3] * z + p[3][3];
  if (!(std::abs(p[0][0]) > 0.0f) || !(std::abs(p[1][1]) > 0.0f) || !(w > 0.0f)) return;
  const float aspect = camera->aspect > 0.0f ? camera->aspect : 1.0f;
  const float ndcX = screen_.x / aspect;
  const float ndcY = screen_.y;
  vx::Transform& t = GetTransform();
  t.SetLocalPosition(
      {(ndcX * w - p[2][0] * z - p[3][0]) / p[0][0], (ndcY * w - p[2][1] * z - p[3][1]) / p[1][1], position_.z});
  t.SetLocalScale(scale_ * (screen_.z * w / p[1][1]));
}

}  // namespace VornexTemplate::Camera
