/*
 * Switches the menu to the trip tab, reaching the settings tab through the shared coordinator. A
 * click starts the animations, records the new state and then swaps which button takes clicks.
 */
#include "game/UI/Trip.h"

#include "engine/core/Reflection.h"
#include "game/UI/LowerSetting.h"
#include "game/UI/Setting.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(Trip)

void Trip::Describe(vx::TypeBuilder<Trip>& t) {
  t.Field("LowerCore", &Trip::LowerCore)
      .Field("OnRect", &Trip::OnRect)
      .Field("OffRect", &Trip::OffRect)
      .Field("OnScale", &Trip::OnScale)
      .Field("OffScale", &Trip::OffScale)
      .Field("OnSprite", &Trip::OnSprite)
      .Field("OffSprite", &Trip::OffSprite)
      .Operation("click", &Trip::click)
      .Operation("Change", &Trip::Change)
      .Operation("setting", &Trip::setting);
}

void Trip::click() {
  Change();
  setting();
  LowerSetting* core = LowerCore.Get();
  if (core) {
    core->NowIsTrip = true;
    core->NowIsSetting = false;
  }
  // The tab that is on stops taking clicks, so its animations are not started again until the
  // other tab has been chosen.
  SetClickable(false);
  if (Setting* other = core ? core->Setting.Get() : nullptr) other->SetClickable(true);
}

void Trip::Change() {
  if (LowerSetting* core = LowerCore.Get()) AnimateOn(core->To_Trip_Rect);
}

void Trip::setting() {
  if (LowerSetting* core = LowerCore.Get())
    if (Setting* other = core->Setting.Get()) other->AnimateOff();
}

}  // namespace VornexTemplate::UI
