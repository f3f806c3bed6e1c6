// The menu's play button: loads the selected level's scene by name.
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
