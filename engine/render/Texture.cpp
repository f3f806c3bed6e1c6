#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vx {

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Asset(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
  if (width_ <= 0 || height_ <= 0 || rgba_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4)
    throw std::invalid_argument("texture " + Name() + ": pixel data does not match its size");
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw std::invalid_argument("texture " + Name() + ": pixel data does not match its size");
  width_ = width;
  height_ = height;
  rgba_ = std::move(rgba);
  ++version_;
}

std::unique_ptr<Texture> Texture::Placeholder(std::string name) {
  constexpr int kSize = 8;
  std::vector<uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
      const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  auto t = std::make_unique<Texture>(std::move(name), kSize, kSize, std::move(px));
  t->placeholder_ = true;
  return t;
}

std::unique_ptr<Texture> Texture::Solid(std::string name, const Color& color) {
  auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::vector<uint8_t> px{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  return std::make_unique<Texture>(std::move(name), 1, 1, std::move(px));
}

std::unique_ptr<Texture> Texture::Load(std::string name, const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    LogError("texture {}: cannot read {}: {}", name, file.string(), IMG_GetError());
    return Placeholder(std::move(name));
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    LogError("texture {}: cannot convert {}: {}", name, file.string(), SDL_GetError());
    return Placeholder(std::move(name));
  }
  const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  std::vector<uint8_t> px(rowBytes * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&px[rowBytes * static_cast<size_t>(y)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                rowBytes);
  SDL_UnlockSurface(rgba);
  auto t = std::make_unique<Texture>(std::move(name), rgba->w, rgba->h, std::move(px));
  SDL_FreeSurface(rgba);
  return t;
}

}  // namespace vx
