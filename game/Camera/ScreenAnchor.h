// Keeps a child of a camera (a 3D indicator such as a crown icon) where it
// shows on screen and at the size it shows, whatever the camera's projection
// does: a field-of-view change or a blend to orthographic would otherwise
// slide it towards the middle of the screen and shrink it. The look it keeps
// is the one it has under its camera's perspective projection when it starts,
// on a screen of the authored shape; on a narrower one it keeps its corner and
// its size in pixels, as the level's canvas keeps its texts'.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VornexTemplate::Camera {

class ScreenAnchor : public vx::Component {
  VX_COMPONENT(ScreenAnchor)
 public:
  // After the projection blends of the frame (their late ticks), before drawing.
  static constexpr int kExecutionOrder = 100;
  // The screen shape the look is authored on (the levels' 1280 x 720 canvas).
  static constexpr float kAuthoredAspect = 16.0f / 9.0f;

  void OnStart() override;
  void LateTick() override;

 private:
  bool anchored_ = false;
  vx::Vec3 position_{0.0f};  // local position as authored
  vx::Vec3 scale_{1.0f};     // local scale as authored
  vx::Vec3 screen_{0.0f};    // offsets from the upper left corner and the size factor to keep
};

}  // namespace VornexTemplate::Camera
