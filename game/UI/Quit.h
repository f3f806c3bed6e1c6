// A button action: writes the key-value store to permanent storage, then
// asks the application to quit.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::UI {

class Quit : public vx::Component {
  VX_COMPONENT(Quit)
 public:
  // Bound to a button.
  void click();
};

}  // namespace VornexTemplate::UI
