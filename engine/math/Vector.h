// engine/math — vectors, quaternions, colours and matrices on glm, with the
// conventions the game relies on: y up, forward +z, Euler angles in degrees
// composed as q = qy * qx * qz. Depends on glm only; knows nothing of scenes.
#pragma once

#include <glm/glm.hpp>

namespace vx {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;

// The tolerance the game uses for vector equality: the float nearest 1e-10.
inline constexpr float kVectorEqualitySq = 9.999999e-11f;

// Equal when the squared distance is below kVectorEqualitySq (not exact equality:
// headings read back from rotations carry rounding).
inline bool Approximately(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < kVectorEqualitySq;
}

inline constexpr Vec3 kZero3{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kOne3{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

}  // namespace vx
