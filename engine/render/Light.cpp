/*
 * Lists the light's reflected fields, pairing each string with a member pointer, so a member can
 * be renamed in C++ while its string stays the same.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflection.h"

namespace vx {

VX_DEFINE_COMPONENT(Light)

void Light::Describe(TypeBuilder<Light>& t) {
  t.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("areaSize", &Light::areaSize)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace vx
