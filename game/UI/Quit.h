// A button action: writes the key-value store to permanent storage, then
// asks the application to quit. Where the game cannot quit (the web), the
// button it sits on hides itself.
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::UI {

class Quit : public vx::Component {
  VX_COMPONENT(Quit)
 public:
  void OnStart() override;
  // Bound to a button.
  void click();
};

}  // namespace VornexTemplate::UI
