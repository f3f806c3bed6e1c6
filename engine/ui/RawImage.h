#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace vx {

// A whole texture (or the part `uvRect` = (u, v, width, height) names) in the rect.
class RawImage : public Graphic {
  VX_COMPONENT(RawImage)
 public:
  Weak<Texture> texture;
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace vx
