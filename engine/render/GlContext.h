#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace vx {

// An SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0, that is
// WebGL 2, on the web), current on the calling thread while it lives. Offscreen contexts have a hidden window and,
// unless SDL_VIDEODRIVER says otherwise, use SDL's "offscreen" driver (Mesa EGL), so no display is needed; everything
// is drawn into the renderer's framebuffers.
class GlContext {
 public:
  // None (with one error line) when no context can be made.
  static std::unique_ptr<GlContext> CreateWindowed(const std::string& title, int width, int height);
  static std::unique_ptr<GlContext> CreateOffscreen();
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  SDL_Window* Window() const { return window_; }
  bool Offscreen() const { return offscreen_; }
  void DrawableSize(int& width, int& height) const;
  void Swap();

 private:
  GlContext() = default;
  static std::unique_ptr<GlContext> Create(const std::string& title, int width, int height, bool offscreen);
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
};

}  // namespace vx
