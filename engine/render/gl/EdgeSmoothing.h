// Internal to the renderer: the post-process pass that smooths the edges of a
// finished, single-sampled picture (FXAA-style). Needs a current OpenGL context.
#pragma once

#include "engine/render/gl/Shader.h"

namespace vx::gl {

class EdgeSmoothing {
 public:
  EdgeSmoothing();
  ~EdgeSmoothing();
  EdgeSmoothing(const EdgeSmoothing&) = delete;
  EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

  // Draws `image`, a linearly filtered colour texture of width x height, over
  // the bound framebuffer's viewport with its edges smoothed. Leaves depth
  // testing, culling and blending off.
  void Draw(GLuint image, int width, int height);

 private:
  Shader shader_;
  GLint image_, texel_;
  GLuint vao_ = 0;
};

}  // namespace vx::gl
