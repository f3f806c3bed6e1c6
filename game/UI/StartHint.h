// Says what to do until the run starts ("点击开始"): a level begins with two
// taps (the first launches the start platform, the next starts the run), and
// a newcomer who sees nothing move waits. The hint is this object's text,
// drawn only until the start tap (not while the line stands stopped or has won).
#pragma once

#include "engine/core/Component.h"

namespace VornexTemplate::Basic {
class MainLine;
}

namespace VornexTemplate::UI {

class StartHint : public vx::Component {
  VX_COMPONENT(StartHint)
 public:
  vx::Weak<Basic::MainLine> line;  // the scene's line, found at start

  void OnStart() override;
  void Tick() override;
};

}  // namespace VornexTemplate::UI
