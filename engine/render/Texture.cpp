/*
 * Builds RGBA images from raw pixels, a single colour or an image file. Load works in stages: it
 * reads the bytes under a size cap, measures the header, decodes with SDL_image, measures again,
 * converts to RGBA and packs the rows. A file that fails a stage is logged and replaced by the
 * placeholder, while the constructor and SetPixels throw on mismatched data.
 */
#include "engine/render/Texture.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vx {

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Asset(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
  // The signs are tested first because a negative int cast to size_t becomes huge. A 2 x 3 image
  // must bring exactly 24 bytes.
  if (width_ <= 0 || height_ <= 0 || rgba_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4)
    throw std::invalid_argument("texture " + Name() + ": pixel data does not match its size");
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // Checked before any member changes, so a throw leaves the old image and version intact.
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
      // Squares are 2 x 2 pixels: (2, 0) sums to 1 and is black, (2, 2) sums to 2 and is magenta.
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
  // Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1.0 gives 255.5, which truncates to 255.
  auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::vector<uint8_t> px{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  return std::make_unique<Texture>(std::move(name), 1, 1, std::move(px));
}

namespace {

uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The size an image says it has, read from its header before anything is
// decoded, for the formats that compress well enough to hide a huge image in
// a small file. Nothing for other formats (they are checked once decoded).
std::optional<std::pair<uint64_t, uint64_t>> DeclaredSize(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // The PNG signature and the first chunk's length and type fill 16 bytes; width and height
  // follow, hence the minimum of 24.
  if (n >= 24 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n")
    return std::pair<uint64_t, uint64_t>{BigEndian32(b + 16), BigEndian32(b + 20)};
  // GIF stores its sizes low byte first: 0x80 0x02 is 640.
  if (n >= 10 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a"))
    return std::pair<uint64_t, uint64_t>{uint64_t{b[6]} | uint64_t{b[7]} << 8, uint64_t{b[8]} | uint64_t{b[9]} << 8};
  if (n >= 4 && b[0] == 0xff && b[1] == 0xd8) {
    // JPEG: walk the segments to the first start-of-frame marker.
    for (size_t i = 2; i + 9 < n;) {
      if (b[i] != 0xff) return std::nullopt;
      const unsigned char marker = b[i + 1];
      // Markers may be padded with extra 0xff bytes, so step by one until the real code.
      if (marker == 0xff) {
        ++i;
        continue;
      }
      const size_t length = size_t{b[i + 2]} << 8 | b[i + 3];
      // C4, C8 and CC lie in the same range but do not start a frame.
      const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
      if (frame)
        return std::pair<uint64_t, uint64_t>{uint64_t{b[i + 7]} << 8 | b[i + 8], uint64_t{b[i + 5]} << 8 | b[i + 6]};
      // The length counts its own two bytes but not the marker: a length of 16 moves i on by 18.
      if (length < 2) return std::nullopt;
      i += 2 + length;
    }
  }
  return std::nullopt;
}

std::string SizeProblem(uint64_t width, uint64_t height) {
  // Both limits matter: 8192 x 2048 is exactly the pixel limit and passes, 8192 x 4096 has legal
  // sides but too many pixels.
  if (width > Texture::kMaxSide || height > Texture::kMaxSide || width * height > Texture::kMaxPixels)
    return fmt::format("{} x {} pixels is larger than textures may be ({} on a side, {} pixels in all)", width, height,
                       Texture::kMaxSide, Texture::kMaxPixels);
  return {};
}

}  // namespace

std::unique_ptr<Texture> Texture::Load(std::string name, const std::filesystem::path& file) {
  std::string why;
  const auto bytes = ReadRegularFile(file, kMaxFileBytes, &why);
  if (!bytes) {
    LogError("texture {}: cannot read {}: {}", name, file.string(), why);
    return Placeholder(std::move(name));
  }
  if (const auto size = DeclaredSize(*bytes))
    if (const std::string problem = SizeProblem(size->first, size->second); !problem.empty()) {
      LogError("texture {}: cannot read {}: {}", name, file.string(), problem);
      return Placeholder(std::move(name));
    }
  // SDL reads the bytes in place, so `bytes` must outlive this call. The 1 makes SDL_image close
  // the stream, also on failure. The file cap keeps the size within int.
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
  if (!loaded) {
    LogError("texture {}: cannot read {}: {}", name, file.string(), IMG_GetError());
    return Placeholder(std::move(name));
  }
  // For formats DeclaredSize does not know, this is the first size check.
  if (const std::string problem = SizeProblem(static_cast<uint64_t>(loaded->w), static_cast<uint64_t>(loaded->h));
      !problem.empty()) {
    SDL_FreeSurface(loaded);
    LogError("texture {}: cannot read {}: {}", name, file.string(), problem);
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
  // SDL may pad rows, so pitch can exceed rowBytes; copying row by row gives the packed layout the
  // constructor demands.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&px[rowBytes * static_cast<size_t>(y)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                rowBytes);
  SDL_UnlockSurface(rgba);
  auto t = std::make_unique<Texture>(std::move(name), rgba->w, rgba->h, std::move(px));
  SDL_FreeSurface(rgba);
  return t;
}

}  // namespace vx
