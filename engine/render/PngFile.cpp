/*
 * Encodes 8-bit RGBA pixels as a PNG in memory and hands the bytes to the file writer only once
 * encoding has succeeded, so a failed encode leaves the target file alone. Each failure logs an
 * error and returns false.
 */
#include "engine/render/PngFile.h"

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string>

namespace vx {

namespace {

// An SDL stream that appends what is written to a string, so the encoded
// image reaches the disk through the one safe file writer.
SDL_RWops* StringWriter(std::string* bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = bytes;
  rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<std::string*>(self->hidden.unknown.data1)->size(); };
  // Ignores the requested offset and reports the end, since writes can only append; this suits an
  // encoder that writes front to back.
  rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return static_cast<std::string*>(self->hidden.unknown.data1)->size();
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL2 expects the number of items written here, not bytes.
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    // Frees the stream alone; the string belongs to the caller and must outlive it.
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widening before multiplying avoids int overflow; a 2x3 image must hold exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    LogError("cannot write {}: the image is {}x{} but holds {} bytes", file.string(), width, height, rgba.size());
    return false;
  }
  // SDL only reads the pixels; the surface does not own them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  std::string png;
  SDL_RWops* out = s ? StringWriter(&png) : nullptr;
  if (!out) {
    if (s) SDL_FreeSurface(s);
    LogError("cannot write {}: {}", file.string(), SDL_GetError());
    return false;
  }
  // The final 1 makes SDL_image close the stream, so `out` must not be used afterwards.
  const int result = IMG_SavePNG_RW(s, out, 1);
  SDL_FreeSurface(s);
  if (result != 0) {
    LogError("cannot write {}: {}", file.string(), IMG_GetError());
    return false;
  }
  if (const std::string why = WriteFileAtomically(file, png); !why.empty()) {
    LogError("cannot write {}: {}", file.string(), why);
    return false;
  }
  return true;
}

}  // namespace vx
