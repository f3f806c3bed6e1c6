// Mirrors another text widget: its own text widget shows the text of
// `follow`, copied every frame.
#pragma once

#include "engine/core/Component.h"

namespace vx {
class Text;
}

class ToText : public vx::Component {
  VX_COMPONENT(ToText)
 public:
  vx::Weak<vx::Text> follow;  // the widget whose text is copied

  void Tick() override;
};
