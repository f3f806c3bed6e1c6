#pragma once

#include "engine/math/Vector.h"

#include <glm/gtc/quaternion.hpp>

namespace vx {

using Quat = glm::quat;

inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Euler angles in degrees -> rotation: about z, then about x, then about y
// (world axes), so q = qy * qx * qz. Positive y turns +z towards +x; positive x
// turns +z towards -y.
Quat FromEuler(const Vec3& degrees);

// Rotation -> Euler degrees, each in [0, 360); FromEuler of the result is the
// same rotation to float precision. At the poles (x within about 0.00006 of
// +-90, where a float rotation no longer tells yaw from roll) x is +-90, z is 0
// and the whole turn about the vertical is given to y.
Vec3 ToEuler(const Quat& q);

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

// Rotation whose +z points along forward and whose +y is as close as possible to
// up. A zero forward gives the identity; forward parallel to up picks another up.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

inline Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

}  // namespace vx
