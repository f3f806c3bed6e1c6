/*
 * Keeps two tabs' sprites in step with a pair of flags. The flags are written from outside when a
 * tab is selected, and Tick only applies them, so a sprite changed elsewhere is put right on the
 * next tick.
 */
#include "game/UI/LowerSetting.h"

#include "engine/core/Reflection.h"
#include "game/UI/Setting.h"
#include "game/UI/Trip.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(LowerSetting)

void LowerSetting::Describe(vx::TypeBuilder<LowerSetting>& t) {
  t.Field("Trip", &LowerSetting::Trip)
      .Field("Setting", &LowerSetting::Setting)
      .Field("To_Trip_Rect", &LowerSetting::To_Trip_Rect)
      .Field("To_Setting_Rect", &LowerSetting::To_Setting_Rect)
      .Field("NowIsTrip", &LowerSetting::NowIsTrip)
      .Internal()
      .Field("NowIsSetting", &LowerSetting::NowIsSetting)
      .Internal();
}

void LowerSetting::OnStart() {
  // Positions and scales stay as authored until the first click.
  NowIsTrip = true;
  // The trip tab starts as the chosen one, and the chosen tab takes no clicks.
  if (UI::Trip* trip = Trip.Get()) trip->SetClickable(false);
}

void LowerSetting::Tick() {
  UI::Trip* trip = Trip.Get();
  UI::Setting* setting = Setting.Get();
  // NowIsTrip wins if both flags are set; with neither set the sprites stay as they are.
  if (NowIsTrip) {
    if (trip) trip->ShowSprite(true);
    if (setting) setting->ShowSprite(false);
    NowIsTrip = true;
    NowIsSetting = false;
  } else if (NowIsSetting) {
    if (trip) trip->ShowSprite(false);
    if (setting) setting->ShowSprite(true);
    NowIsTrip = false;
    NowIsSetting = true;
  }
}

}  // namespace VornexTemplate::UI
