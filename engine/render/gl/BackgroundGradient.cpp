/*
 * Paints a two-colour gradient with one three-vertex draw, reusing the shader, uniform locations
 * and vertex array made in the constructor.
 */
#include "engine/render/gl/BackgroundGradient.h"

#include "engine/render/gl/Shaders.h"

namespace vx::gl {

BackgroundGradient::BackgroundGradient()
    : shader_("background", kFullScreenVertex, kBackgroundFragment),
      bottom_(shader_.Uniform("uBottom")),
      top_(shader_.Uniform("uTop")),
      height_(shader_.Uniform("uTargetHeight")) {
  // No attributes are attached, but core-profile OpenGL still needs a vertex array bound to draw.
  glGenVertexArrays(1, &vao_);
}

BackgroundGradient::~BackgroundGradient() { glDeleteVertexArrays(1, &vao_); }

void BackgroundGradient::Draw(const Color& bottom, const Color& top, int height) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  shader_.Use();
  Shader::Set(bottom_, Vec4(bottom.r, bottom.g, bottom.b, bottom.a));
  Shader::Set(top_, Vec4(top.r, top.g, top.b, top.a));
  Shader::Set(height_, static_cast<float>(height));
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Depth clears obey this mask too, so later ones would do nothing without it.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace vx::gl
