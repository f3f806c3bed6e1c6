/*
 * Builds a camera's projection and view matrices and converts points between the world and the
 * viewport. Both conversions go through ViewProjectionMatrix, so they follow an explicit
 * projection when one is set. Their z is a distance along forward, not a clip depth, which is why
 * each handles depth apart from x and y.
 */
#include "engine/render/Camera.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace vx {

VX_DEFINE_COMPONENT(Camera)

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("backgroundTop", &Camera::backgroundTop)
      .Field("orthographic", &Camera::orthographic)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("aspect", &Camera::aspect)
      .Field("keepWidthOfAspect", &Camera::keepWidthOfAspect)
      .Field("depth", &Camera::depth);
}

Mat4 Camera::ImplicitProjectionMatrix() const {
  // Keeps the width on narrow targets: with keepWidthOfAspect 2 and aspect 0.5, widen is 4, so an
  // orthographic size of 5 gives h = 20 and w = 10, the same w as at aspect 2.
  const float widen = aspect > 0.0f && keepWidthOfAspect > aspect ? keepWidthOfAspect / aspect : 1.0f;
  if (orthographic) {
    const float h = orthographicSize * widen;
    const float w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  // View height grows with the tangent of the half angle, not the angle, so the tangent is what
  // gets widened: 60 degrees widened by 2 is about 98, not 120.
  const float fov =
      widen == 1.0f ? glm::radians(fieldOfView) : 2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * widen);
  return glm::perspective(fov, aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::ProjectionMatrix() const {
  return explicitProjection_->has_value() ? **explicitProjection_ : ImplicitProjectionMatrix();
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Rigid pose only: a camera's scale does not distort what it sees.
  const Mat4 cameraToWorld = ComposeTRS(t.Position(), t.Rotation(), kOne3);
  const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
  return flipZ * glm::inverse(cameraToWorld);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1.0f);
  const Vec3 ndc = Vec3(clip) / clip.w;
  const Vec3 local =
      glm::inverse(ComposeTRS(GetTransform().Position(), GetTransform().Rotation(), kOne3)) * Vec4(world, 1.0f);
  // Unscaled camera space, before the z flip, so z is positive in front of the camera and negative
  // behind it.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  // Find the clip depth that lies at the requested distance along forward.
  const Mat4 proj = ProjectionMatrix();
  // Forward is -z in view space, hence the sign.
  const Vec4 viewPoint(0.0f, 0.0f, -viewport.z, 1.0f);
  const Vec4 clipOnAxis = proj * viewPoint;
  const float ndcZ = clipOnAxis.z / clipOnAxis.w;
  const Vec4 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, ndcZ, 1.0f);
  const Vec4 world = glm::inverse(ViewProjectionMatrix()) * ndc;
  return Vec3(world) / world.w;
}

Camera* Camera::Main(const World& world) {
  for (SceneObject& o : world.ObjectsWithTag(kMainCameraTag))
    for (Camera* c : o.GetComponents<Camera>())
      if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace vx
