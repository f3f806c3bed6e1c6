// An empty marker component: scenes tag objects with it; it does nothing.
#pragma once

#include "engine/core/Component.h"

class post : public vx::Component {
  VX_COMPONENT(post)
};
