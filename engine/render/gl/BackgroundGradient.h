// Internal to the renderer: a camera's solid background drawn as a vertical
// gradient. Needs a current OpenGL context.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/gl/Shader.h"

namespace vx::gl {

class BackgroundGradient {
 public:
  BackgroundGradient();
  ~BackgroundGradient();
  BackgroundGradient(const BackgroundGradient&) = delete;
  BackgroundGradient& operator=(const BackgroundGradient&) = delete;

  // Fills the bound framebuffer's viewport, `height` pixels tall: `bottom` in
  // the bottom row, turning towards `top` up the view as far as top's alpha
  // says. Writes no depth; leaves depth testing off.
  void Draw(const Color& bottom, const Color& top, int height);

 private:
  Shader shader_;
  GLint bottom_, top_, height_;
  GLuint vao_ = 0;
};

}  // namespace vx::gl
