/*
 * Turns how far a handle has been pulled into an object's local position, Euler angles or scale.
 * DragStart::Of captures the pose once, and each later call takes that capture with the whole
 * travel since then, not the last step. Moves and turns are worked out in world space, then
 * brought into the parent's frame by undoing its rotation and, for positions, its scale.
 */
#include "editor/HandleDrag.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace vx::editor {

namespace {

constexpr float kSmallestScale = 1e-3f;

// 2.6 with a step of 0.5 gives round(5.2) * 0.5 = 2.5.
float SnapTo(float value, float step) { return step > 0.0f ? std::round(value / step) * step : value; }

Vec3 Unit(int axis) {
  Vec3 v{0.0f};
  v[axis] = 1.0f;
  return v;
}

}  // namespace

DragStart DragStart::Of(const Transform& t) {
  DragStart s;
  s.localPosition = t.LocalPosition();
  s.localRotation = t.LocalRotation();
  s.localScale = t.LocalScale();
  s.worldPosition = t.Position();
  s.worldRotation = t.Rotation();
  if (const Transform* parent = t.Parent()) {
    s.parentRotation = parent->Rotation();
    s.parentScale = parent->WorldScale();
  }
  return s;
}

Vec3 HandleAxis(const DragStart& start, int axis, HandleSpace space) {
  return space == HandleSpace::World ? Unit(axis) : glm::normalize(start.worldRotation * Unit(axis));
}

Vec3 MovedPosition(const DragStart& start, int axis, HandleSpace space, float distance, const Snapping& snap) {
  Vec3 worldStep = HandleAxis(start, axis, space) * distance;
  if (snap.on && space == HandleSpace::World) {
    // Snaps where the object lands, not how far it goes: from 0.3, a pull of 1.0 on a grid of 1
    // lands on 1, a step of 0.7.
    worldStep[axis] = SnapTo(start.worldPosition[axis] + distance, snap.gridStep) - start.worldPosition[axis];
  } else if (snap.on) {
    worldStep = HandleAxis(start, axis, space) * SnapTo(distance, snap.gridStep);
  }
  // The file holds the position in the parent's frame.
  return start.localPosition + (glm::inverse(start.parentRotation) * worldStep) / start.parentScale;
}

Vec3 RotatedEuler(const DragStart& start, int axis, HandleSpace space, float degrees, const Snapping& snap) {
  if (snap.on) degrees = SnapTo(degrees, snap.angleStep);
  const Quat turn = glm::angleAxis(glm::radians(degrees), Unit(axis));
  // A world turn goes before the object's rotation, a local one after it.
  const Quat world = space == HandleSpace::World ? turn * start.worldRotation : start.worldRotation * turn;
  return ToEuler(glm::normalize(glm::inverse(start.parentRotation) * world));
}

Vec3 ScaledScale(const DragStart& start, int axis, float factor, const Snapping& snap) {
  Vec3 scale = start.localScale;
  const float sign = scale[axis] < 0.0f ? -1.0f : 1.0f;
  float size = std::abs(scale[axis]) * std::max(factor, 0.0f);
  if (snap.on) size = SnapTo(size, snap.scaleStep);
  // The floor keeps an axis off zero, where no later factor could bring it back; the sign set
  // aside above keeps a mirrored axis mirrored.
  scale[axis] = sign * std::max(size, snap.on ? std::max(snap.scaleStep, kSmallestScale) : kSmallestScale);
  return scale;
}

}  // namespace vx::editor
