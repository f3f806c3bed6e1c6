#pragma once

#include "engine/math/Vector.h"

namespace vx {

// One step of critically damped spring smoothing from current towards target,
// component by component, with no speed limit. `velocity` is the carried state.
// The smoothing time is raised to at least 0.0001. If the step would pass the
// target (judged on whole vectors), it lands on the target and velocity becomes zero.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime);

// Scalar form of the same step (no overshoot guard beyond the same rule).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// Spherical interpolation of two position vectors taken from the origin, t
// clamped to 0..1: the direction turns from a's towards b's by t times the angle
// between them, the length goes linearly from |a| to |b|; t of 1 or more gives b
// exactly. Near-zero length or parallel directions fall back to a straight-line
// interpolation; directions opposite to within rounding (no plane of turn)
// turn about an axis perpendicular to a.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

}  // namespace vx
