#pragma once

#include "engine/core/Asset.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _TTF_Font;

namespace vx {

// Text turned into pixels: white glyphs, coverage in alpha, rows from the top.
struct GlyphImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// A TrueType/OpenType font file (SDL2_ttf), opened at each pixel size in use.
class Font : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "font";
  std::string_view Kind() const override { return kAssetKind; }

  Font(std::string name, std::filesystem::path file, long faceIndex = 0);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A font that cannot be opened logs one error naming the file and becomes a
  // placeholder, whose text draws as one box per character.
  static std::unique_ptr<Font> Load(std::string name, const std::filesystem::path& file);
  // The system's font for Chinese text (fontconfig: sans-serif, lang zh-cn),
  // which also covers Latin; on the web, the font shipped with the content.
  // Found once; a placeholder if there is none.
  static Font& Default();

  bool IsPlaceholder() const { return placeholder_; }
  const std::filesystem::path& File() const { return file_; }

  // Draws UTF-8 text at `pixelSize`, wrapped at `wrapWidth` pixels (0: no
  // wrapping); `align` 0 left, 1 centre, 2 right for wrapped lines. None for
  // empty text or a placeholder font.
  std::optional<GlyphImage> Rasterize(const std::string& text, int pixelSize, int wrapWidth, int align) const;

 private:
  _TTF_Font* AtSize(int pixelSize) const;
  std::filesystem::path file_;
  long faceIndex_;
  bool placeholder_ = false;
  mutable std::map<int, _TTF_Font*> sizes_;
};

}  // namespace vx
