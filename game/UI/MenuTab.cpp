/*
 * Switches between two tabs that share one coordinator. Select runs on the clicked tab, finds its
 * counterpart through the virtual OtherTab, starts both animations, and then updates the
 * coordinator's flags and the buttons. The tweens run on afterwards, while flags, sprites and
 * buttons change at once.
 */
#include "game/UI/MenuTab.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/UI/LowerSetting.h"

namespace VornexTemplate::UI {

void MenuTab::Select() {
  LowerSetting* core = LowerCore.Get();
  MenuTab* other = core ? OtherTab(*core) : nullptr;
  if (core) AnimateOn(CoreTarget(*core));
  if (other) other->AnimateOff();
  if (core) {
    // Both flags are written together so that exactly one is true; LowerSetting's Tick would
    // otherwise put the old sprites back.
    core->NowIsTrip = IsTrip();
    core->NowIsSetting = !IsTrip();
  }
  // The chosen tab can't be clicked again, which would restart its animation.
  SetClickable(false);
  if (other) other->SetClickable(true);
}

void MenuTab::AnimateOn(const vx::Vec2& coreTarget) {
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  if (auto* rect = GetComponent<vx::UiRect>()) vx::TweenAnchoredPosition(tweens, *rect, OnRect, kSeconds);
  if (LowerSetting* core = LowerCore.Get())
    if (auto* rect = core->GetComponent<vx::UiRect>()) vx::TweenAnchoredPosition(tweens, *rect, coreTarget, kSeconds);
  ShowSprite(true);
  tweens.ScaleTo(GetTransform(), OnScale, kSeconds);
}

void MenuTab::AnimateOff() {
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  if (auto* rect = GetComponent<vx::UiRect>()) vx::TweenAnchoredPosition(tweens, *rect, OffRect, kSeconds);
  ShowSprite(false);
  tweens.ScaleTo(GetTransform(), OffScale, kSeconds);
}

void MenuTab::ShowSprite(bool on) {
  if (auto* image = GetComponent<vx::Image>()) image->sprite = on ? OnSprite : OffSprite;
}

void MenuTab::SetClickable(bool clickable) {
  if (auto* button = GetComponent<vx::Button>()) button->SetEnabled(clickable);
}

}  // namespace VornexTemplate::UI
