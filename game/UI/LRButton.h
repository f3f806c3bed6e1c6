// The menu's left and right arrows: a click moves the selection one level
// that way (no wrap-around), slides the carousel and re-tints the camera, and
// keeps the play and tab buttons and the song off for the move's half second.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldType.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstdint>

namespace VornexTemplate::UI {

class MenuSettings;
class Setting;
class Trip;

class LRButton : public vx::Component {
  VX_COMPONENT(LRButton)
 public:
  enum class lr : int32_t { Left = 0, Right = 1 };

  vx::Weak<UI::MenuSettings> MenuSettings;  // designer-set
  vx::Weak<UI::Trip> Trip;                  // replaced at start by the scene's trip tab
  vx::Weak<UI::Setting> Setting;            // replaced at start by the scene's settings tab
  lr LeftOrRight = lr::Left;                // which way this arrow moves

  static constexpr float kMoveSeconds = 0.5f;

  void OnStart() override;

  // Bound to the arrow's button.
  void click();
  // Re-enables the play and tab buttons and the song after a move.
  vx::Routine clicks();
};

// The names of the values, for authoring tools (vornex types, vornex schema).
constexpr std::array<vx::EnumName, 2> EnumNames(LRButton::lr) { return {{{"Left", 0}, {"Right", 1}}}; }
// Any other number would act as Left: a scene may hold only these two.
constexpr bool OnlyNamedValues(LRButton::lr) { return true; }

}  // namespace VornexTemplate::UI
