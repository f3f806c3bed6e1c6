/*
 * Opens font files through SDL2_ttf and turns strings into RGBA pixels. Load and Default both
 * prove a file usable by opening it at size 16, and flag the font as a placeholder when that
 * fails. Rasterize asks AtSize for a handle of the wanted size, which is opened on first use and
 * kept until the font is destroyed. EnsureTtf starts the library on demand, before the first open.
 */
#include "engine/ui/Font.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

#if defined(__EMSCRIPTEN__)
namespace vx {
namespace {
// A browser has no font library to ask: the web build ships the default font
// with its content, cut down to the glyphs the game's texts use (scripts/web.sh).
constexpr const char* kShippedDefaultFont = "/fonts/default.ttf";

std::filesystem::path FindDefaultFontFile(int& index, std::string& missing) {
  index = 0;
  missing = fmt::format("the web build's font {} is missing", kShippedDefaultFont);
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing. The empty path
  // then tells Default to log `missing`.
  return std::filesystem::is_regular_file(kShippedDefaultFont, ec) ? kShippedDefaultFont : "";
}
}  // namespace
}  // namespace vx
#else
#include <fontconfig/fontconfig.h>

namespace vx {
namespace {
// The system's font for Chinese text, through fontconfig.
std::filesystem::path FindDefaultFontFile(int& index, std::string& missing) {
  std::filesystem::path file;
  index = 0;
  // Filled in before the search, so every way of finding nothing leaves a reason; Default reads it
  // only when the returned path is empty.
  missing = "fontconfig finds no font with Chinese glyphs (install fonts-wqy-microhei)";
  if (FcInit()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    // FcFontMatch expects a pattern that has already been through both substitutions: first the
    // configuration's rules, then the defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    FcLangSet* langs = nullptr;
    // A match that cannot show Chinese is no use: the default texts are Chinese.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang) {
      // `path` points into memory owned by `match`, so it has to be copied before the pattern is
      // destroyed below.
      file = reinterpret_cast<const char*>(path);
      // A collection file holds several faces, and this number picks the matched one. Without the
      // property `index` stays 0, the first face.
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    // Nothing else asks fontconfig anything: let go of its configuration and caches.
    FcFini();
  }
  return file;
}
}  // namespace
}  // namespace vx
#endif

namespace vx {

namespace {
bool EnsureTtf() {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    LogError("cannot start the font library: {}", TTF_GetError());
    return false;
  }
  return true;
}
}  // namespace

Font::Font(std::string name, std::filesystem::path file, long faceIndex)
    : Asset(std::move(name)), file_(std::move(file)), faceIndex_(faceIndex) {}

Font::~Font() {
  for (auto& [size, font] : sizes_) TTF_CloseFont(font);
}

std::unique_ptr<Font> Font::Load(std::string name, const std::filesystem::path& file) {
  auto font = std::make_unique<Font>(std::move(name), file);
  // A FIFO or a device would block the font library's open.
  if (const std::string problem = RegularFileProblem(file); !problem.empty()) {
    LogError("font {}: cannot open {}: {}", font->Name(), file.string(), problem);
    font->placeholder_ = true;
    return font;
  }
  if (!EnsureTtf() || !font->AtSize(16)) {
    LogError("font {}: cannot open {}: {}", font->Name(), file.string(), TTF_GetError());
    font->placeholder_ = true;
  }
  return font;
}

Font& Font::Default() {
  // Initialised once, on the first call, and the outcome sticks: a placeholder made here is not
  // tried again later.
  static const std::unique_ptr<Font> font = [] {
    int index = 0;
    std::string missing;
    const std::filesystem::path file = FindDefaultFontFile(index, missing);
    auto f = std::make_unique<Font>("default", file, index);
    if (file.empty()) {
      LogError("font default: {}", missing);
      f->placeholder_ = true;
    } else if (!EnsureTtf() || !f->AtSize(16)) {
      LogError("font default: cannot open {}: {}", file.string(), TTF_GetError());
      f->placeholder_ = true;
    }
    return f;
  }();
  return *font;
}

_TTF_Font* Font::AtSize(int pixelSize) const {
  // Clamping comes before the lookup, so out-of-range sizes share an entry: 0 becomes 1, and 2000
  // becomes 512.
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second;
  if (file_.empty() || !EnsureTtf()) return nullptr;
  TTF_Font* f = TTF_OpenFontIndex(file_.string().c_str(), pixelSize, faceIndex_);
  // Only successful opens are stored; a size that failed is tried again on the next call.
  if (f) sizes_[pixelSize] = f;
  return f;
}

std::optional<GlyphImage> Font::Rasterize(const std::string& text, int pixelSize, int wrapWidth, int align) const {
  if (text.empty() || placeholder_) return std::nullopt;
  TTF_Font* f = AtSize(pixelSize);
  if (!f) return std::nullopt;
  // The alignment is state of the handle, which all texts of this size share, so it is set again
  // before each render.
  TTF_SetFontWrappedAlign(f, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                             : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                          : TTF_WRAPPED_ALIGN_LEFT);
  const SDL_Color white{255, 255, 255, 255};
  // A negative width counts as 0, with which SDL2_ttf breaks lines only at newlines.
  SDL_Surface* drawn =
      TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!drawn) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return std::nullopt;
  GlyphImage out;
  out.width = rgba->w;
  out.height = rgba->h;
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  out.rgba.resize(row * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may exceed its visible bytes: a 5 pixel row has 20
  // bytes of pixels, then possibly padding that the tightly packed output must leave out.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&out.rgba[row * static_cast<size_t>(y)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace vx
