#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace vx {

// The root of a tree of widgets, covering the whole screen. Widget sizes and
// positions are in canvas units, laid out for `referenceResolution` and scaled
// to the screen: by width (match 0), by height (match 1), or in between on a
// logarithmic scale, so a layout keeps its proportions on any screen shape.
// Canvases draw in increasing `sortOrder`, over the 3D scene.
class Canvas : public Component {
  VX_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;
  int sortOrder = 0;

  // Screen pixels per canvas unit.
  float ScaleFactor(Vec2 screenSize) const;
};

}  // namespace vx
