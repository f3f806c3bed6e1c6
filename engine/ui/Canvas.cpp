/*
 * Reflects the canvas settings and turns them into one pixels-per-unit scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace vx {

VX_DEFINE_COMPONENT(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortOrder", &Canvas::sortOrder);
}

float Canvas::ScaleFactor(Vec2 screenSize) const {
  // A zero size would put infinity or NaN through the logarithms, so the scale falls back to 1.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
    return 1.0f;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float byWidth = std::log2(screenSize.x / referenceResolution.x);
  const float byHeight = std::log2(screenSize.y / referenceResolution.y);
  // With 800x600 shown at 1600x600 and match 0.5, the logarithms are 1 and 0, giving 2^0.5, about
  // 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

}  // namespace vx
