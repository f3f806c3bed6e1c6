#include "game/Camera/ScreenAnchor.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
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
  // Device units per local unit vertically, on the authored screen.
  const float perUnit = 1.0f / (depth * tanHalf);
  // Offsets from the upper left corner, in units of half the screen's height.
  screen_ = {position_.x * perUnit + kAuthoredAspect, 1.0f - position_.y * perUnit, perUnit};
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
  const float aspect = camera->aspect > 0.0f ? camera->aspect : kAuthoredAspect;
  // A screen narrower than the authored one (a phone held upright) scales the
  // corner layout between two rules, in the mean of their logarithms: shrunk
  // with the width (the icons tiny on a phone held upright) and kept at its
  // size in pixels, as the levels' canvas keeps its texts (the icons then run
  // into the percentage at the top centre). On a 720 x 1280 screen they show
  // at three quarters of their size in pixels on a 1280 x 720 one.
  const float narrow = std::min(1.0f, aspect / kAuthoredAspect);
  const float fit = std::pow(narrow, 0.75f);
  const float ndcX = screen_.x * fit / aspect - 1.0f;
  const float ndcY = 1.0f - screen_.y * fit;
  vx::Transform& t = GetTransform();
  t.SetLocalPosition(
      {(ndcX * w - p[2][0] * z - p[3][0]) / p[0][0], (ndcY * w - p[2][1] * z - p[3][1]) / p[1][1], position_.z});
  t.SetLocalScale(scale_ * (screen_.z * fit * w / p[1][1]));
}

}  // namespace VornexTemplate::Camera
