/*
 * Switches the menu to the settings tab: both tabs are animated through the coordinator, then its
 * flags and the tabs' buttons are updated. Trip does the same in the opposite direction.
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

void Setting::click() {
  changer();
  trip();
  LowerSetting* core = LowerCore.Get();
  if (core) {
    // Both flags change together, so the coordinator sees one tab on and the other off.
    core->NowIsTrip = false;
    core->NowIsSetting = true;
  }
  SetClickable(false);
  if (Trip* other = core ? core->Trip.Get() : nullptr) other->SetClickable(true);
}

// The target position is stored in the coordinator, so without one not even this tab is animated.
void Setting::changer() {
  if (LowerSetting* core = LowerCore.Get()) AnimateOn(core->To_Setting_Rect);
}

void Setting::trip() {
  if (LowerSetting* core = LowerCore.Get())
    if (Trip* other = core->Trip.Get()) other->AnimateOff();
}

}  // namespace VornexTemplate::UI
