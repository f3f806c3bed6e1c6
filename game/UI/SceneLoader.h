// A button action that loads a scene of the build list: the active one again
// (a direct reload), or the one at LoadSceneID, loaded in the background.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace VornexTemplate::UI {

class SceneLoader : public vx::Component {
  VX_COMPONENT(SceneLoader)
 public:
  int32_t LoadSceneID = 0;  // build index of the scene to load
  bool Self = false;        // reload the active scene instead

  // Bound to a button.
  void Click();
};

}  // namespace VornexTemplate::UI
