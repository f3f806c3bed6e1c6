// Cross-fades the menu between its settings screen and the other screen; the
// screen faded out is switched off once the fade is over. Going back within
// the fade cancels the switch-off of the screen it shows again, so two quick
// clicks never leave the menu with neither screen.
#pragma once

#include "engine/core/Component.h"

namespace vx {
class CanvasGroup;
}

namespace VornexTemplate::UI {

class CanvasAlpha : public vx::Component {
  VX_COMPONENT(CanvasAlpha)
 public:
  vx::Weak<vx::CanvasGroup> setting_canvas;  // the settings screen
  vx::Weak<vx::CanvasGroup> ms_canvas;       // the other screen

  static constexpr float kSeconds = 0.3f;

  // Bound to buttons.
  void to_setting();
  void to_ms();
  // Run by the delayed calls "msfalse" and "sfalse".
  void msfalse();
  void sfalse();
};

}  // namespace VornexTemplate::UI
