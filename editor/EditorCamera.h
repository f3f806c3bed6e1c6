// The viewport's own camera: it orbits a pivot (right drag), pans it (middle
// drag), zooms towards it (wheel), flies (right button held with W A S D Q E:
// the mouse turns it where it stands, the keys move it) and frames a box (F); it looks straight
// down, from the front or from the side, orthographic, until an orbit takes it
// back to perspective. It is never the scene's: moving it changes nothing in
// the document.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

namespace vx {
class Transform;
}

namespace vx::editor {

// Straight down (screen up is +z), from the front (along +z), from the right side (along -x).
enum class AxisView { Top, Front, Side };

class EditorCamera {
 public:
  // Looks along the view's axis at the same pivot, orthographic.
  void LookAlong(AxisView view);
  // Half the height the view spans at the pivot: the orthographic size that matches the perspective view.
  float HalfHeight(float fieldOfView) const;
  void Orbit(Vec2 pixels);
  void Pan(Vec2 pixels);
  void Zoom(float wheelSteps);
  // Flying: turns the view where the camera stands (the pivot goes round it), perspective.
  void Look(Vec2 pixels);
  // Flying: moves the camera and its pivot together along the view's own axes
  // (x right, y up, z ahead) for `seconds`, at a speed that grows with the
  // pivot's distance, so a big course is crossed as quickly as a small one.
  void Fly(Vec3 direction, float seconds);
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
  bool orthographic = false;  // an axis view; an orbit ends it
};

}  // namespace vx::editor
