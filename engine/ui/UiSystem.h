#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Vector.h"

#include <functional>
#include <vector>

namespace vx {

class Button;
class Canvas;
class SceneObject;
class World;

// Visits every active object under the world's root canvases in drawing order:
// canvases by sortOrder (then creation order), each tree parent before
// children, children in order; later objects draw on top.
void ForEachWidgetInDrawOrder(const World& world, const std::function<void(SceneObject&)>& visit);

// Turns the primary pointer into button clicks. Add it after the Input
// subsystem: in the input phase it reads the frame's press and release, and
// invokes a button's onClick when both fell inside the same button (the
// topmost enabled, interactable one under the press).
class UiSystem final : public Subsystem {
 public:
  // The screen (or render target) the canvases cover, in pixels.
  void SetScreenSize(Vec2 size) { screenSize_ = size; }
  Vec2 ScreenSize() const { return screenSize_; }
  // The edges of the screen the interface keeps clear of (a phone's notch,
  // rounded corners, the home bar), in pixels: every canvas lays out in the
  // screen less these, while the 3D scene still fills the whole screen.
  struct Insets {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  };
  void SetSafeInsets(Insets insets) { insets_ = insets; }
  Insets SafeInsets() const { return insets_; }

  void ReadInput(World& world) override;

  // The topmost button that would take a press at `point`, or nullptr.
  Button* ButtonAt(const World& world, Vec2 point) const;

  // The world's interface module (World::Require: a world without one is a fault).
  static UiSystem& Of(World& world);

 private:
  Vec2 screenSize_{800.0f, 600.0f};
  Insets insets_;
  Weak<Button> pressed_;
};

}  // namespace vx
