// A button action: asks the system to open an address. The engine's opener
// refuses what is not http, https or mailto, the empty default included.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace VornexTemplate::UI {

class openurl : public vx::Component {
  VX_COMPONENT(openurl)
 public:
  std::string url;  // the address to open

  // Bound to a button.
  void click();
};

}  // namespace VornexTemplate::UI
