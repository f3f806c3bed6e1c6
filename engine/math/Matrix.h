#pragma once

#include "engine/math/Quaternion.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vx {

using Mat4 = glm::mat4;

// Translation * rotation * scale, the order a transform applies them in.
inline Mat4 ComposeTRS(const Vec3& t, const Quat& r, const Vec3& s) {
  Mat4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t, 1.0f);
  return m;
}

}  // namespace vx
