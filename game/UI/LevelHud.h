// The in-level display (percentage, crown icons, pause button, start hint):
// switched off while a screen is up (the result screen, the revival prompt,
// the pause screen) and back on with the run, so nothing of it shows through
// a screen, faded or not.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace vx {
class SceneObject;
}

namespace VornexTemplate::Basic {
class MainLine;
}

namespace VornexTemplate::UI {

class PauseMenu;

class LevelHud : public vx::Component {
  VX_COMPONENT(LevelHud)
 public:
  std::vector<vx::Weak<vx::SceneObject>> Parts;  // what is switched off; missing entries are skipped
  vx::Weak<Basic::MainLine> line;                // the scene's line, found at start
  vx::Weak<PauseMenu> pause;                     // the scene's pause menu (none: no pause screen), found at start

  bool Hidden = false;  // a screen is up and the parts are off

  void OnStart() override;
  // After every tick, so a screen shown this frame hides the display in the same frame's drawing.
  void LateTick() override;

 private:
  bool ScreenUp() const;
  std::vector<bool> wasActive_;  // each part's own flag when hidden, given back when shown
};

}  // namespace VornexTemplate::UI
