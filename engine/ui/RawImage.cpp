/*
 * Gives reflection the raw image's texture, inherited colour and UV rectangle under fixed names.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Reflection.h"

namespace vx {

VX_DEFINE_COMPONENT(RawImage)

void RawImage::Describe(TypeBuilder<RawImage>& t) {
  t.Field("texture", &RawImage::texture).Field("color", &RawImage::color).Field("uvRect", &RawImage::uvRect);
}

}  // namespace vx
