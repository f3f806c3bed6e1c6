#include "engine/math/Quaternion.h"

#include <cmath>

namespace vx {

namespace {
constexpr float kPoleLimit = 0.99999f;
}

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
  const Quat n = glm::normalize(q);
  const Vec3 forward = n * kForward;
  const Vec3 right = n * kRight;
  const Vec3 up = n * kUp;
  float x, y, z;
  const float sinX = -forward.y;
  if (std::abs(sinX) < kPoleLimit) {
    x = std::asin(sinX);
    y = std::atan2(forward.x, forward.z);
    z = std::atan2(right.y, up.y);
  } else {
    x = sinX > 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
    z = 0.0f;
    y = std::atan2(-right.z, right.x);
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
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
