/*
 * Supplies the trip half of the tab pair, mirroring Setting: same base, same coordinator, with
 * target and partner swapped. A change to how one tab works usually has to be made in the other as
 * well.
 */
#include "game/UI/Trip.h"

#include "engine/core/Reflection.h"
#include "game/UI/LowerSetting.h"
#include "game/UI/Setting.h"

namespace VornexTemplate::UI {

VX_DEFINE_COMPONENT(Trip)

void Trip::Describe(vx::TypeBuilder<Trip>& t) {
  // These fields are declared in MenuTab, yet each tab type lists them in its own description.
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

void Trip::click() { Select(); }

void Trip::Change() {
  if (LowerSetting* core = LowerCore.Get()) AnimateOn(CoreTarget(*core));
}

void Trip::setting() {
  // Either reference failing to resolve leaves the settings tab as it is.
  if (LowerSetting* core = LowerCore.Get())
    if (MenuTab* other = OtherTab(*core)) other->AnimateOff();
}

// A reference to the coordinator's own member, valid only while core lives.
const vx::Vec2& Trip::CoreTarget(const LowerSetting& core) const { return core.To_Trip_Rect; }

MenuTab* Trip::OtherTab(const LowerSetting& core) const { return core.Setting.Get(); }

}  // namespace VornexTemplate::UI
