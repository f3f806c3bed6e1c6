/*
 * Works out where the viewport camera stands and looks from a pivot, two angles and a distance; no
 * position is stored. Orbit, pan and zoom change those numbers, and the calls that start from a
 * standing place put the pivot back ahead of it. ApplyTo hands the result to a transform.
 */
#include "editor/EditorCamera.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace vx::editor {

namespace {
constexpr float kDegreesPerPixel = 0.3f;
constexpr float kZoomPerStep = 0.85f;
constexpr float kMinDistance = 0.5f;
constexpr float kMinFlySpeed = 5.0f;
}  // namespace

Quat EditorCamera::Rotation() const { return FromEuler({pitch, yaw, 0.0f}); }

Vec3 EditorCamera::Position() const { return pivot - Rotation() * kForward * distance; }

void EditorCamera::LookAlong(AxisView view) {
  switch (view) {
    case AxisView::Top:
      pitch = 90.0f;
      yaw = 0.0f;
      break;
    case AxisView::Front:
      pitch = 0.0f;
      yaw = 0.0f;
      break;
    case AxisView::Side:
      pitch = 0.0f;
      yaw = 270.0f;
      break;
  }
  orthographic = true;
}

// At distance 20 and 60 degrees this is 20 * tan(30), about 11.5.
float EditorCamera::HalfHeight(float fieldOfView) const {
  return distance * std::tan(glm::radians(fieldOfView) * 0.5f);
}

void EditorCamera::Orbit(Vec2 pixels) {
  orthographic = false;
  // Adding 360 keeps fmod from going negative on a drag to the left: yaw 10 moved by -100 pixels
  // gives 340.
  yaw = std::fmod(yaw + pixels.x * kDegreesPerPixel + 360.0f, 360.0f);
  pitch = std::clamp(pitch + pixels.y * kDegreesPerPixel, -89.0f, 89.0f);  // a top view orbits down to 89
}

void EditorCamera::Pan(Vec2 pixels) {
  // A pixel moves the pivot about as far as it spans at the pivot's distance.
  const float scale = distance * 0.0015f;
  const Quat r = Rotation();
  pivot += (-(r * kRight) * pixels.x + (r * kUp) * pixels.y) * scale;
}

void EditorCamera::Zoom(float wheelSteps) {
  // Steps multiply, so one step in from 20 gives 17 and one step out returns to 20.
  distance = std::max(kMinDistance, distance * std::pow(kZoomPerStep, wheelSteps));
}

void EditorCamera::Look(Vec2 pixels) {
  // Taken before Orbit, because the position follows from the angles it changes.
  const Vec3 standing = Position();
  Orbit(pixels);
  pivot = standing + Rotation() * kForward * distance;
}

void EditorCamera::Fly(Vec3 direction, float seconds) {
  if (glm::length(direction) == 0.0f) return;
  const float speed = std::max(kMinFlySpeed, distance);  // units a second
  const Quat r = Rotation();
  // Dividing by the length makes a diagonal no faster than a single axis.
  pivot += (r * kRight * direction.x + r * kUp * direction.y + r * kForward * direction.z) *
           (speed * seconds / glm::length(direction));
}

void EditorCamera::Frame(const Bounds& box, float fieldOfView) {
  pivot = box.Center();
  const float radius = std::max(glm::length(box.Extents()), 0.5f);
  distance = std::max(kMinDistance, radius / std::tan(glm::radians(fieldOfView) * 0.5f) * 1.1f);
}

void EditorCamera::LookFrom(const Vec3& position, const Quat& rotation, float distanceAhead) {
  const Vec3 euler = ToEuler(rotation);
  // Turns 350 into -10; the clamp would otherwise make it 89.
  pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
  pitch = std::clamp(pitch, -89.0f, 89.0f);
  yaw = euler.y;
  distance = distanceAhead;
  pivot = position + Rotation() * kForward * distanceAhead;
}

void EditorCamera::ApplyTo(Transform& transform) const { transform.SetPositionAndRotation(Position(), Rotation()); }

}  // namespace vx::editor
