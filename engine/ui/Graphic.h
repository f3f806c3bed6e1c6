#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace vx {

// What every drawn widget has: a colour, multiplied by the alpha of the canvas
// groups above it. Not a component type of its own.
class Graphic : public Component {
 public:
  Color color = Color::White();
};

}  // namespace vx
