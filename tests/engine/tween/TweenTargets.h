// A small tween target for the tests: a plain Trackable with one field of each
// kind a getter/setter tween drives.
#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace vx::test {

struct Dial : Trackable {
  float Value = 0.0f;
  Vec3 Vector{0.0f};
  Color Tint{0.0f, 0.0f, 0.0f, 0.0f};
};

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace vx::test
