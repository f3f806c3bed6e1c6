/*
 * Redraws a finished picture through a smoothing shader in one three-vertex draw, keeping its
 * program and vertex array between calls.
 */
#include "engine/render/gl/EdgeSmoothing.h"

#include "engine/render/gl/Shaders.h"

namespace vx::gl {

EdgeSmoothing::EdgeSmoothing()
    : shader_("edge smoothing", kFullScreenVertex, kEdgeSmoothingFragment),
      image_(shader_.Uniform("uImage")),
      texel_(shader_.Uniform("uTexel")) {
  glGenVertexArrays(1, &vao_);
}

EdgeSmoothing::~EdgeSmoothing() { glDeleteVertexArrays(1, &vao_); }

void EdgeSmoothing::Draw(GLuint image, int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // With blending on, the picture's alpha could mix in what the framebuffer already holds.
  glDisable(GL_BLEND);
  shader_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, image);
  Shader::Set(image_, 0);
  // One pixel's step in texture coordinates: 800 x 500 gives (0.00125, 0.002).
  Shader::Set(texel_, Vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)));
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace vx::gl
