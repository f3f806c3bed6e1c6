// What the menu's two tabs (Trip and Setting) share: their on and off looks
// (anchored position, local scale, sprite), the steps that animate a tab into
// one of them, and the click that selects a tab. Each tab's object carries a
// button, an image and a rect.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

namespace VornexTemplate::UI {

class LowerSetting;

class MenuTab : public vx::Component {
 public:
  vx::Weak<LowerSetting> LowerCore;  // the coordinator
  vx::Vec2 OnRect{0.0f};             // anchored position while this tab is on
  vx::Vec2 OffRect{0.0f};            // and while it is off
  vx::Vec3 OnScale{1.0f};            // local scale while on
  vx::Vec3 OffScale{1.0f};           // and while off
  vx::Weak<vx::Sprite> OnSprite;     // image while on
  vx::Weak<vx::Sprite> OffSprite;    // and while off

  // A click on this tab: it and the coordinator's element into the on look,
  // the other tab into its off look, the coordinator told which tab is on,
  // and only the other tab clickable.
  void Select();
  // Tweens this tab and the coordinator's element (to `coreTarget`) into the on look.
  void AnimateOn(const vx::Vec2& coreTarget);
  // Tweens this tab into the off look.
  void AnimateOff();
  void ShowSprite(bool on);
  // Whether the tab's button widget takes clicks.
  void SetClickable(bool clickable);

  static constexpr float kSeconds = 0.25f;  // every tab animation

 protected:
  // Where the coordinator's element goes while this tab is on.
  virtual const vx::Vec2& CoreTarget(const LowerSetting& core) const = 0;
  virtual MenuTab* OtherTab(const LowerSetting& core) const = 0;
  virtual bool IsTrip() const = 0;
};

}  // namespace VornexTemplate::UI
