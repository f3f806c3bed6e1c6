#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>

namespace vx {

// A rectangle of a texture, drawn by image widgets. A sprite loaded from a file
// owns its texture; one cut from an atlas refers to the atlas.
class Sprite : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "sprite";
  std::string_view Kind() const override { return kAssetKind; }

  // `uv` is (u0, v0, u1, v1) of the texture, v down from the top row.
  Sprite(std::string name, Texture& texture, Vec4 uv = {0.0f, 0.0f, 1.0f, 1.0f});
  // The whole image of a file; a missing file gives the placeholder texture (and one error).
  static std::unique_ptr<Sprite> Load(std::string name, const std::filesystem::path& file);

  Texture* GetTexture() const { return texture_.Get(); }
  const Vec4& Uv() const { return uv_; }

 private:
  std::unique_ptr<Texture> owned_;
  Weak<Texture> texture_;
  Vec4 uv_;
};

}  // namespace vx
