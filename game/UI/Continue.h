// The revival prompt's accept button: revives the line at its newest crown
// and hides the prompt.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace VornexTemplate::Basic {
class MainLine;
}

namespace VornexTemplate::UI {

class Continue : public vx::Component {
  VX_COMPONENT(Continue)
 public:
  vx::Weak<vx::SceneObject> ContinueUI;  // the prompt panel, hidden on accept
  vx::Weak<Basic::MainLine> MainLine;    // replaced at creation by the scene's line

  void OnCreate() override;
  // Bound to the accept button.
  void Click();
};

}  // namespace VornexTemplate::UI
