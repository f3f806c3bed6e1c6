// The revival prompt's decline button: gives the run up, stops every running
// tween and fades the result screen in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace VornexTemplate::Basic {
class MainLine;
}

namespace VornexTemplate::UI {

class ExitContinue : public vx::Component {
  VX_COMPONENT(ExitContinue)
 public:
  vx::Weak<Basic::MainLine> MainLine;    // replaced at start by the scene's line
  vx::Weak<vx::SceneObject> ContinueUI;  // the prompt panel, hidden on decline

  void OnStart() override;
  // Bound to the decline button.
  void click();
};

}  // namespace VornexTemplate::UI
