/*
 * Builds sprites around a texture the caller keeps or one loaded from a file.
 */
#include "engine/render/Sprite.h"

namespace vx {

Sprite::Sprite(std::string name, Texture& texture, Vec4 uv) : Asset(std::move(name)), texture_(&texture), uv_(uv) {}

std::unique_ptr<Sprite> Sprite::Load(std::string name, const std::filesystem::path& file) {
  std::unique_ptr<Texture> texture = Texture::Load(name, file);
  auto sprite = std::make_unique<Sprite>(std::move(name), *texture);
  // Moving the pointer leaves the Texture where it is, so texture_ still refers to it.
  sprite->owned_ = std::move(texture);
  return sprite;
}

}  // namespace vx
