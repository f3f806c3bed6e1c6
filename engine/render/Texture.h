#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vx {

// An image in memory, 8-bit RGBA, rows from the top. The renderer uploads it on
// first use and again whenever Version() changes.
class Texture : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "texture";
  std::string_view Kind() const override { return kAssetKind; }

  Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);

  // Reads a PNG, JPEG, ... file. A file that cannot be read logs one error
  // naming it and gives the placeholder image, so the game goes on. So does
  // one that is not a regular file, or larger than the limits below (PNG,
  // JPEG and GIF are measured from their headers, before decoding).
  static std::unique_ptr<Texture> Load(std::string name, const std::filesystem::path& file);
  static constexpr uint64_t kMaxSide = 8192;                 // pixels on a side
  static constexpr uint64_t kMaxPixels = uint64_t{1} << 24;  // 4096 x 4096: 64 MiB of RGBA
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;
  // A magenta and black checkerboard that no artist would choose.
  static std::unique_ptr<Texture> Placeholder(std::string name);
  static std::unique_ptr<Texture> Solid(std::string name, const Color& color);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return rgba_; }
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  bool IsPlaceholder() const { return placeholder_; }
  uint64_t Version() const { return version_; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> rgba_;
  bool placeholder_ = false;
  uint64_t version_ = 1;
};

}  // namespace vx
