/*
 * Works out where a widget lies on screen by climbing to its canvas and placing one rect after
 * another on the way back down. ScreenFrameOf recurses to the nearest object with a Canvas, whose
 * frame starts the chain, and PlaceRect turns each parent frame into its child's. Nothing is
 * cached, so each call sees the current anchors and scales.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace vx {

RectPlacement RectPlacement::Of(const UiRect& r) {
  return {r.anchorMin, r.anchorMax, r.pivot, r.sizeDelta, r.anchoredPosition};
}

// On one axis, with a parent from 0 to 200, unit scale 2, anchors and pivot 0.5, sizeDelta 40,
// anchoredPosition 10 and local scale 1, the pivot lands at 120, the size is 80 and the rect runs
// from 80 to 160.
LayoutFrame PlaceRect(const RectPlacement& rect, Vec2 localScale, const LayoutFrame& parent) {
  const Vec2 parentSize = parent.rect.Size();
  const Vec2 anchorMin = parent.rect.min + rect.anchorMin * parentSize;
  const Vec2 anchorMax = parent.rect.min + rect.anchorMax * parentSize;
  const Vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * rect.pivot;
  const Vec2 pivotAt = anchorPoint + rect.anchoredPosition * parent.unitScale;
  // The local scale enters here but not in pivotAt, so scaling leaves the pivot where it is.
  const Vec2 size = ((anchorMax - anchorMin) + rect.sizeDelta * parent.unitScale) * localScale;
  LayoutFrame out;
  out.rect.min = pivotAt - rect.pivot * size;
  out.rect.max = out.rect.min + size;
  out.unitScale = parent.unitScale * localScale;
  return out;
}

Canvas* CanvasOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

std::optional<LayoutFrame> ScreenFrameOf(const SceneObject& object, Vec2 screenSize) {
  if (Canvas* canvas = object.GetComponent<Canvas>()) {
    const float s = canvas->ScaleFactor(screenSize);
    LayoutFrame frame{{{0.0f, 0.0f}, screenSize}, {s, s}};
    if (const UiSystem* ui = object.GetWorld().Get<UiSystem>()) {
      // Screen y runs up from the bottom; insets larger than the screen leave an empty area, not a negative one.
      const UiSystem::Insets in = ui->SafeInsets();
      frame.rect.min = {std::max(0.0f, in.left), std::max(0.0f, in.bottom)};
      // On a screen 800 wide, insets of 500 left and 400 right give min 500 and max(500, 400) =
      // 500, a width of zero.
      frame.rect.max = {std::max(frame.rect.min.x, screenSize.x - std::max(0.0f, in.right)),
                        std::max(frame.rect.min.y, screenSize.y - std::max(0.0f, in.top))};
    }
    return frame;
  }
  const SceneObject* parent = object.Parent();
  if (!parent) return std::nullopt;
  std::optional<LayoutFrame> frame = ScreenFrameOf(*parent, screenSize);
  if (!frame) return std::nullopt;
  const Vec3 scale = object.GetTransform().LocalScale();
  const UiRect* rect = object.GetComponent<UiRect>();
  return PlaceRect(rect ? RectPlacement::Of(*rect) : RectPlacement::FillParent(), Vec2(scale), *frame);
}

}  // namespace vx
