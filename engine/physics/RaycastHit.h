#pragma once

#include "engine/math/Vector.h"

namespace vx {

class Collider;

// The nearest collider a ray cast met. `collider` lives at least until the end
// of the frame in which the cast was made.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};       // where the ray met the collider's surface, world space
  Vec3 normal{0.0f};      // surface normal there, facing the ray's origin
  float distance = 0.0f;  // from the ray's origin to `point`
};

}  // namespace vx
