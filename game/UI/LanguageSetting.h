// Cycles the language texts are shown in with one button and names the
// current one ("语言：" and the language's own name). The choice is the
// engine's Language, kept where it keeps it.
#pragma once

#include "engine/core/Component.h"

namespace vx {
class Text;
}

namespace VornexTemplate::UI {

class LanguageSetting : public vx::Component {
  VX_COMPONENT(LanguageSetting)
 public:
  vx::Weak<vx::Text> shower;  // names the current language

  static constexpr const char* kLabel = "语言：";

  void Tick() override;

  // Bound to the button: the next language, shown from this frame's drawing on.
  void click();
};

}  // namespace VornexTemplate::UI
