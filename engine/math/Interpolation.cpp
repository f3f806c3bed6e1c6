#include "engine/math/Interpolation.h"

#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

struct Decay {
  float omega;
  float decay;
};

Decay SpringDecay(float smoothTime, float deltaTime) {
  const float s = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / s;
  const float x = omega * deltaTime;
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime) {
  const Decay k = SpringDecay(smoothTime, deltaTime);
  const Vec3 change = current - target;
  const Vec3 temp = (velocity + k.omega * change) * deltaTime;
  velocity = (velocity - k.omega * temp) * k.decay;
  Vec3 result = target + (change + temp) * k.decay;
  if (glm::dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = kZero3;
  }
  return result;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  const Decay k = SpringDecay(smoothTime, deltaTime);
  const float change = current - target;
  const float temp = (velocity + k.omega * change) * deltaTime;
  velocity = (velocity - k.omega * temp) * k.decay;
  float result = target + (change + temp) * k.decay;
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
  if (t >= 1.0f) return b;
  t = std::max(t, 0.0f);
  const float lenA = glm::length(a);
  const float lenB = glm::length(b);
  if (lenA < 1e-6f || lenB < 1e-6f) return Lerp(a, b, t);
  const Vec3 dirA = a / lenA;
  const Vec3 dirB = b / lenB;
  const float cosAngle = glm::dot(dirA, dirB);
  const Vec3 normal = glm::cross(dirA, dirB);
  const float sinAngle = glm::length(normal);
  const float length = lenA + (lenB - lenA) * t;
  // The plane of the turn is undefined only where the cross product is lost in
  // rounding; anywhere else it is the plane of a and b, however close to
  // opposite they are.
  constexpr float kNoPlane = 1e-6f;
  if (sinAngle < kNoPlane && cosAngle > 0.0f) return Lerp(a, b, t);
  Vec3 axis;
  if (sinAngle < kNoPlane) {
    // Opposite: any axis perpendicular to a.
    axis = glm::normalize(glm::cross(dirA, std::abs(dirA.x) < 0.9f ? kRight : kUp));
  } else {
    axis = normal / sinAngle;
  }
  // atan2 keeps the angle exact near 0 and 180 degrees, where acos loses it.
  const float angle = std::atan2(sinAngle, cosAngle) * t;
  return glm::angleAxis(angle, axis) * dirA * length;
}

}  // namespace vx
