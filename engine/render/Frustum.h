// Internal to engine/render: the six planes of a view-projection matrix, for
// culling boxes on the CPU.
#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"

#include <array>
#include <cmath>

namespace vx {

struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& vp) {
    for (int i = 0; i < 3; ++i) {
      const Vec4 row3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
      const Vec4 row(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
      planes[static_cast<size_t>(2 * i)] = row3 + row;
      planes[static_cast<size_t>(2 * i + 1)] = row3 - row;
    }
  }
  // Whether the box at centre `c` with half extents `e` may be inside (conservative).
  bool Overlaps(const Vec3& c, const Vec3& e) const {
    for (const Vec4& p : planes) {
      const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
      if (glm::dot(Vec3(p), c) + p.w + r < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace vx
