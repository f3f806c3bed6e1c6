#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace vx {

template <class T>
class TypeBuilder;

// How a surface looks: a main colour times an optional texture, lit or unlit,
// opaque or blended. Materials are shared assets: every renderer naming one
// draws with it, so a change shows on all of them, unless a renderer took its
// own copy (MeshRenderer::OwnMaterial).
class Material : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "material";
  std::string_view Kind() const override { return kAssetKind; }

  explicit Material(std::string name) : Asset(std::move(name)) {}
  Material(const Material&) = default;

  Color color = Color::White();
  Weak<Texture> texture;     // none draws the colour alone
  bool transparent = false;  // drawn after opaque surfaces, blended by alpha
  bool unlit = false;        // colour as is, no lights (fog still applies)

  // Field names for scene data; see docs/render.md.
  static void Describe(TypeBuilder<Material>& t);
};

}  // namespace vx
