#include "engine/math/Quaternion.h"

#include <cmath>

namespace vx {

namespace {
// Below this horizontal length of the forward axis (pitch within about 0.00006
// degrees of a pole) yaw and roll are no longer separable in a float rotation:
// the rounding of its components decides them. Above it they are computed.
constexpr double kPoleHorizontal = 1e-6;
}  // namespace

float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a tiny negative can round up to exactly 360.
  if (d >= 360.0f) d -= 360.0f;
  return d == 0.0f ? 0.0f : d;  // no -0 in read-backs
}

Quat FromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

Vec3 ToEuler(const Quat& q) {
  // In double: near the poles yaw and roll come from small differences of
  // the rotation's entries, which float arithmetic would round away.
  const glm::dquat n = glm::normalize(glm::dquat(q));
  const glm::dvec3 forward = n * glm::dvec3(0.0, 0.0, 1.0);
  const glm::dvec3 right = n * glm::dvec3(1.0, 0.0, 0.0);
  const glm::dvec3 up = n * glm::dvec3(0.0, 1.0, 0.0);
  const double horizontal = std::hypot(forward.x, forward.z);
  // atan2 rather than asin: exact near +-90, where asin of a sine close to 1 is not.
  double x = std::atan2(-forward.y, horizontal);
  double y, z;
  if (horizontal > kPoleHorizontal) {
    y = std::atan2(forward.x, forward.z);
    z = std::atan2(right.y, up.y);
  } else {
    x = forward.y < 0.0 ? glm::half_pi<double>() : -glm::half_pi<double>();
    z = 0.0;
    y = std::atan2(-right.z, right.x);
  }
  const auto degrees = [](double radians) { return WrapDegrees(static_cast<float>(glm::degrees(radians))); };
  return {degrees(x), degrees(y), degrees(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return kIdentityRotation;
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Forward along the up hint: any perpendicular will do.
    r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    r = glm::cross(r, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: where +x, +y, +z go
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace vx
