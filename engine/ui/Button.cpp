/*
 * Publishes the click event as a reflected field and the click as an operation.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflection.h"

namespace vx {

VX_DEFINE_COMPONENT(Button)

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("onClick", &Button::onClick).Operation("Click", &Button::Click);
}

}  // namespace vx
