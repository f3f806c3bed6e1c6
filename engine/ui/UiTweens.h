// Ready-made value tweens of widget properties: a widget's colour, a canvas
// group's alpha and a rect's anchored position. Each is one Tweens::To call
// whose target is the widget component, so KillAll(component) stops its
// tweens and a destroyed widget ends them silently. Depends on engine/tween
// and the widget types; it does not lay out or redraw anything.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tweens.h"

namespace vx {

class CanvasGroup;
class Graphic;
class UiRect;

// The colour of an image (or any drawn widget), all four channels, so a
// widget fades in or out through its alpha.
TweenHandle TweenColor(Tweens& tweens, Graphic& widget, const Color& end, float duration, Ease ease = kDefaultEase);

TweenHandle TweenAlpha(Tweens& tweens, CanvasGroup& group, float alpha, float duration, Ease ease = kDefaultEase);

// In canvas units, not snapped to whole pixels.
TweenHandle TweenAnchoredPosition(Tweens& tweens, UiRect& rect, const Vec2& position, float duration,
                                  Ease ease = kDefaultEase);

}  // namespace vx
