#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace vx {

// A press and a release of the pointer inside the button's rect invoke
// `onClick`. A disabled button, or one under a non-interactable canvas group,
// ignores the pointer. Clicks do not swallow the press: the game still sees an
// ordinary pointer press, as a touch screen would give it.
class Button : public Component {
  VX_COMPONENT(Button)
 public:
  EventList onClick;

  // Invokes onClick as a click would (the runner's "click by name").
  void Click() { onClick.Invoke(); }
};

}  // namespace vx
