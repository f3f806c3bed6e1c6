// Cycles the engine's quality level through six steps with one button and
// shows the current step. The level and the text are applied every frame.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace vx {
class Text;
}

namespace VornexTemplate::UI {

class QualitySetting : public vx::Component {
  VX_COMPONENT(QualitySetting)
 public:
  vx::Weak<vx::Text> shower;  // shows the current step
  std::string vl = "极低";    // names of steps 1 to 6
  std::string l = "低";
  std::string m = "中";
  std::string h = "高";
  std::string vh = "极高";
  std::string u = "极致";
  // The current step, 1 to 6 (7 for at most one frame after a click on step 6); set at start.
  int32_t id = 0;

  static constexpr const char* kLabel = "画质：";

  void OnStart() override;
  void Tick() override;

  // Bound to the button: the next step, applied in the next tick.
  void click();
};

}  // namespace VornexTemplate::UI
