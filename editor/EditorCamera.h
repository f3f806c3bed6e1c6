// The viewport's own camera: it orbits a pivot (right drag), pans it (middle
// drag), zooms towards it (wheel) and frames a box (F). It is never the
// scene's: moving it changes nothing in the document.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

namespace vx {
class Transform;
}

namespace vx::editor {

class EditorCamera {
 public:
  void Orbit(Vec2 pixels);
  void Pan(Vec2 pixels);
  void Zoom(float wheelSteps);
  // The whole box in view, seen from the current direction; `fieldOfView` in degrees, vertical.
  void Frame(const Bounds& box, float fieldOfView);
  // Looks as `pose` does, with the pivot `distance` ahead.
  void LookFrom(const Vec3& position, const Quat& rotation, float distanceAhead);

  Quat Rotation() const;
  Vec3 Position() const;
  void ApplyTo(Transform& transform) const;

  Vec3 pivot{0.0f};
  float yaw = 45.0f;    // degrees about world up; 0 looks along +z
  float pitch = 30.0f;  // degrees, positive looks down
  float distance = 20.0f;
};

}  // namespace vx::editor
