/*
 * Wraps Tweens::To for widget properties: colour and alpha are passed as member pointers, while
 * the anchored position goes through a getter and setter that convert between Vec2 and Vec3.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace vx {

TweenHandle TweenColor(Tweens& tweens, Graphic& widget, const Color& end, float duration, Ease ease) {
  return tweens.To(widget, &Graphic::color, end, duration, ease);
}

TweenHandle TweenAlpha(Tweens& tweens, CanvasGroup& group, float alpha, float duration, Ease ease) {
  return tweens.To(group, &CanvasGroup::alpha, alpha, duration, ease);
}

// The library drives Vec3 values; the position rides in x and y and z stays 0.
TweenHandle TweenAnchoredPosition(Tweens& tweens, UiRect& rect, const Vec2& position, float duration, Ease ease) {
  // The lambdas hold a plain pointer, so they rely on the tween ending with `rect`, its target.
  UiRect* r = &rect;
  return tweens.To(rect, std::function<Vec3()>([r] { return Vec3(r->anchoredPosition, 0.0f); }),
                   std::function<void(const Vec3&)>([r](const Vec3& v) { r->anchoredPosition = Vec2(v); }),
                   Vec3(position, 0.0f), duration, ease);
}

}  // namespace vx
