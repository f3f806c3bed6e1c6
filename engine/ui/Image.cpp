/*
 * Lists the image's fields under the names reflection knows them by, including `color`, which it
 * inherits from Graphic.
 */
#include "engine/ui/Image.h"

#include "engine/core/Reflection.h"

namespace vx {

VX_DEFINE_COMPONENT(Image)

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin);
}

}  // namespace vx
