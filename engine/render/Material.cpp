/*
 * Pairs four field names with the material's members for reflection; the asset's own name is not
 * among them.
 */
#include "engine/render/Material.h"

#include "engine/core/Reflection.h"

namespace vx {

void Material::Describe(TypeBuilder<Material>& t) {
  t.Field("color", &Material::color)
      .Field("texture", &Material::texture)
      .Field("transparent", &Material::transparent)
      .Field("unlit", &Material::unlit);
}

}  // namespace vx
