// The menu's trip tab: a click animates it on, the settings tab off, and
// makes only the settings tab clickable.
#pragma once

#include "game/UI/MenuTab.h"

namespace VornexTemplate::UI {

class Trip : public MenuTab {
  VX_COMPONENT(Trip)
 public:
  // Bound to the tab's button.
  void click();
  // This tab and the coordinator into the trip-on look.
  void Change();
  // The settings tab into its off look.
  void setting();

 protected:
  const vx::Vec2& CoreTarget(const LowerSetting& core) const override;
  MenuTab* OtherTab(const LowerSetting& core) const override;
  bool IsTrip() const override { return true; }
};

}  // namespace VornexTemplate::UI
