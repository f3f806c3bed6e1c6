// The menu's play button: loads the selected level's scene by name (or by its
// file, for a level kept from the player's song).
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::UI {

class PlayLevel : public vx::Component {
  VX_COMPONENT(PlayLevel)
 public:
  // Bound to the play button.
  void click();
};

}  // namespace VornexTemplate::UI
