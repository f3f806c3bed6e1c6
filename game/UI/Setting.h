// The menu's settings tab: a click animates it on, the trip tab off, and
// makes only the trip tab clickable.
#pragma once

#include "game/UI/MenuTab.h"

namespace VornexTemplate::UI {

class Setting : public MenuTab {
  VX_COMPONENT(Setting)
 public:
  // Bound to the tab's button.
  void click();
  // This tab and the coordinator into the settings-on look.
  void changer();
  // The trip tab into its off look.
  void trip();

 protected:
  const vx::Vec2& CoreTarget(const LowerSetting& core) const override;
  MenuTab* OtherTab(const LowerSetting& core) const override;
  bool IsTrip() const override { return false; }
};

}  // namespace VornexTemplate::UI
