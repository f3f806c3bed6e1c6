// What a drag of a transform handle does to the object's pose, as the values
// the file holds (local position, Euler rotation, scale): pure functions of the
// pose when the drag began, so a drag never drifts and tests need no window.
// Axes are the world's or the object's own (world or local space); scale
// always goes along the object's own axes, the only ones a scale has.
// Snapping in world space puts the position on the grid; in local space it
// moves by whole grid steps; angles turn by whole angle steps; a scale lands
// on a multiple of its step.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace vx {
class Transform;
}

namespace vx::editor {

enum class HandleMode { Translate, Rotate, Scale };
enum class HandleSpace { World, Local };

struct Snapping {
  bool on = false;
  float gridStep = 1.0f;    // world units, > 0
  float angleStep = 15.0f;  // degrees, > 0
  float scaleStep = 0.1f;   // > 0
};

// The object's pose when the drag began.
struct DragStart {
  Vec3 localPosition{0.0f};
  Quat localRotation = kIdentityRotation;
  Vec3 localScale{1.0f};
  Vec3 worldPosition{0.0f};
  Quat worldRotation = kIdentityRotation;
  Quat parentRotation = kIdentityRotation;  // the parent's world rotation; identity at the top
  Vec3 parentScale{1.0f};                   // the parent's world scale; 1 at the top

  static DragStart Of(const Transform& transform);
};

// The world direction of a handle's axis (0 x, 1 y, 2 z).
Vec3 HandleAxis(const DragStart& start, int axis, HandleSpace space);

// The local position after moving `distance` world units along the axis.
Vec3 MovedPosition(const DragStart& start, int axis, HandleSpace space, float distance, const Snapping& snap);
// The local Euler rotation after turning `degrees` about the axis (positive as the engine's Euler angles turn).
Vec3 RotatedEuler(const DragStart& start, int axis, HandleSpace space, float degrees, const Snapping& snap);
// The local scale after multiplying the axis's by `factor` (kept above zero).
Vec3 ScaledScale(const DragStart& start, int axis, float factor, const Snapping& snap);

}  // namespace vx::editor
