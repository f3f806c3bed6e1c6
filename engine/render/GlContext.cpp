#include "engine/render/GlContext.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace vx {

std::unique_ptr<GlContext> GlContext::CreateWindowed(const std::string& title, int width, int height) {
  return Create(title, width, height, false);
}

std::unique_ptr<GlContext> GlContext::CreateOffscreen() { return Create("offscreen", 16, 16, true); }

std::unique_ptr<GlContext> GlContext::Create(const std::string& title, int width, int height, bool offscreen) {
  // The driver is chosen when video starts; a running video subsystem (the
  // window player) keeps its own.
  if (offscreen && !SDL_WasInit(SDL_INIT_VIDEO) && !std::getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Video and the GL library stay loaded once started, for the rest of the
  // process: Mesa's driver is slow to reload, and unloading it loses track of
  // memory it still holds (which the leak checker then reports).
  static bool pinned = false;
  if (!pinned) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      LogError("cannot start SDL video: {}", SDL_GetError());
      return nullptr;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
      LogError("cannot load OpenGL: {}", SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    pinned = true;
  }
  std::unique_ptr<GlContext> c(new GlContext);
  c->offscreen_ = offscreen;
#if defined(__EMSCRIPTEN__)
  // The browser's WebGL 2, which is OpenGL ES 3.0.
  constexpr int kMajor = 3, kMinor = 0, kProfile = SDL_GL_CONTEXT_PROFILE_ES;
  constexpr const char* kApi = "an OpenGL ES 3.0 (WebGL 2)";
  constexpr bool kSetsSwapInterval = false;  // the browser paces frames (requestAnimationFrame)
#else
  constexpr int kMajor = 3, kMinor = 3, kProfile = SDL_GL_CONTEXT_PROFILE_CORE;
  constexpr const char* kApi = "an OpenGL 3.3 core";
  constexpr bool kSetsSwapInterval = true;
#endif
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const Uint32 flags =
      SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  c->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!c->window_) {
    LogError("cannot open a window: {}", SDL_GetError());
    return nullptr;
  }
  c->context_ = SDL_GL_CreateContext(c->window_);
  if (!c->context_) {
    LogError("cannot create {} context: {}", kApi, SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(c->window_, c->context_);
  // Frames follow the display's rate; adaptive where the driver has it.
  if (kSetsSwapInterval && !offscreen && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return c;
}

GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void GlContext::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GlContext::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace vx
