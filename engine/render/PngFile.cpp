/*
 * Saves a pixel buffer as PNG through SDL_image. The buffer is checked against the dimensions,
 * wrapped in a temporary surface and written.
 */
#include "engine/render/PngFile.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace vx {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widening to size_t before multiplying keeps large dimensions from overflowing int; a 2x2 image
  // must hold 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    LogError("cannot write {}: the image is {}x{} but holds {} bytes", file.string(), width, height, rgba.size());
    return false;
  }
  // SDL only reads the pixels; the surface does not own them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    LogError("cannot write {}: {}", file.string(), SDL_GetError());
    return false;
  }
  const int result = IMG_SavePNG(s, file.string().c_str());
  // Freed before the result is tested, so success and failure both release the surface.
  SDL_FreeSurface(s);
  if (result != 0) {
    LogError("cannot write {}: {}", file.string(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace vx
