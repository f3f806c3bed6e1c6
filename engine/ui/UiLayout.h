#pragma once

#include "engine/math/Vector.h"

#include <optional>

namespace vx {

class Canvas;
class SceneObject;
class UiRect;

// A rectangle in screen pixels, origin bottom left (as pointer positions are).
struct ScreenRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 Size() const { return max - min; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where a parent puts its children: its rect and how many pixels a canvas unit
// is worth inside it (the canvas scale times the local scales on the way down).
struct LayoutFrame {
  ScreenRect rect;
  Vec2 unitScale{1.0f};
};

// How a rect sits in its parent; see UiRect for the meaning of each field.
struct RectPlacement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  static RectPlacement Of(const UiRect& rect);
  static constexpr RectPlacement FillParent() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
};

// One step of layout: the frame of a rect placed in `parent`, given its own local scale.
LayoutFrame PlaceRect(const RectPlacement& rect, Vec2 localScale, const LayoutFrame& parent);

// The screen frame of a widget object: walks up to its canvas, which covers
// the screen less the world's safe insets (UiSystem). Objects without a
// UiRect fill their parent. None when the object is under no canvas.
std::optional<LayoutFrame> ScreenFrameOf(const SceneObject& object, Vec2 screenSize);

// The canvas an object belongs to (itself or the nearest ancestor with one).
Canvas* CanvasOf(const SceneObject& object);

}  // namespace vx
