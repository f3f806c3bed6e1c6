#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace vx {

// A sprite (or, with none, a plain rectangle) tinted by its colour. The fill
// amount shows only the left part of it, 0 nothing .. 1 all: progress bars.
class Image : public Graphic {
  VX_COMPONENT(Image)
 public:
  Weak<Sprite> sprite;
  float fillAmount = 1.0f;
};

}  // namespace vx
