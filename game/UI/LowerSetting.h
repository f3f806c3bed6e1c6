// The coordinator of the menu's two tabs: remembers which tab is on, keeps the
// tabs' sprites matching it every frame, and its own element slides to the
// position that goes with the chosen tab (the tabs tween it).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VornexTemplate::UI {

class Setting;
class Trip;

class LowerSetting : public vx::Component {
  VX_COMPONENT(LowerSetting)
 public:
  vx::Weak<UI::Trip> Trip;         // the trip tab
  vx::Weak<UI::Setting> Setting;   // the settings tab
  vx::Vec2 To_Trip_Rect{0.0f};     // this element's anchored position while the trip tab is on
  vx::Vec2 To_Setting_Rect{0.0f};  // and while the settings tab is on
  bool NowIsTrip = true;           // the trip tab is on
  bool NowIsSetting = false;       // the settings tab is on

  void OnStart() override;
  void Tick() override;
};

}  // namespace VornexTemplate::UI
