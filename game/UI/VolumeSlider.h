// A volume slider of the settings screen: pressing on it (and dragging)
// sets the music or effects volume (Volumes) from where the pointer is
// across it, 0 at the left edge to 1 at the right; its fill image shows the
// volume. Applied at once and kept where the engine keeps the volumes.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace vx {
class Image;
}

namespace VornexTemplate::UI {

class VolumeSlider : public vx::Component {
  VX_COMPONENT(VolumeSlider)
 public:
  int32_t Channel = 0;       // 0 music, 1 effects
  vx::Weak<vx::Image> Fill;  // filled (horizontally, from the left) as far as the volume
  bool Dragging = false;     // the pointer went down on the slider and is held

  void Tick() override;
};

}  // namespace VornexTemplate::UI
