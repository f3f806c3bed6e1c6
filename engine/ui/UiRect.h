#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace vx {

// A widget's rectangle inside its parent's (canvas units, y up). The anchors
// mark fractions of the parent rect; with equal anchors the widget has the
// fixed size `sizeDelta`, with spread anchors it stretches and `sizeDelta`
// adds to the anchored span. `anchoredPosition` moves the pivot from its
// anchor point. The object's local scale (x, y) scales the rect about its
// pivot and everything inside it.
class UiRect : public Component {
  VX_COMPONENT(UiRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 anchoredPosition{0.0f, 0.0f};
};

}  // namespace vx
