/*
 * Supplies the settings half of a pair of tabs built on MenuTab. The coordinator behind LowerCore
 * provides both the position to animate to and the partner tab, so changer and trip depend on it.
 */
#include "game/UI/Setting.h"

#include "engine/core/Reflection.h"
#include "game/UI/LowerSetting.h"
#include "game/UI/Trip.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(Setting)

void Setting::Describe(vx::TypeBuilder<Setting>& t) {
  t.Field("LowerCore", &Setting::LowerCore)
      .Field("OnRect", &Setting::OnRect)
      .Field("OffRect", &Setting::OffRect)
      .Field("OnScale", &Setting::OnScale)
      .Field("OffScale", &Setting::OffScale)
      .Field("OnSprite", &Setting::OnSprite)
      .Field("OffSprite", &Setting::OffSprite)
      .Operation("click", &Setting::click)
      .Operation("changer", &Setting::changer)
      .Operation("trip", &Setting::trip);
}

void Setting::click() { Select(); }

void Setting::changer() {
  // Does nothing when LowerCore resolves to no coordinator.
  if (LowerSetting* core = LowerCore.Get()) AnimateOn(CoreTarget(*core));
}

void Setting::trip() {
  // The coordinator and its Trip reference must both resolve, or no tab is animated off.
  if (LowerSetting* core = LowerCore.Get())
    if (MenuTab* other = OtherTab(*core)) other->AnimateOff();
}

// Refers into the coordinator, so the result must not outlive core.
const vx::Vec2& Setting::CoreTarget(const LowerSetting& core) const { return core.To_Setting_Rect; }

MenuTab* Setting::OtherTab(const LowerSetting& core) const { return core.Trip.Get(); }

}  // namespace VornexTemplate::UI
