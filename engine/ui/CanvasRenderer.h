#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace vx {

class Font;
class Texture;
namespace gl {
class Shader;
}

// Draws every canvas over the scene (a RenderOverlay): images, raw images and
// text in drawing order (see ForEachWidgetInDrawOrder), each with its colour
// times the canvas-group alpha above it. Text is rasterised by SDL2_ttf at the
// on-screen pixel size and kept while it is drawn. Also tells the world's
// UiSystem the size it drew at, so clicks meet the rects that were shown.
// Construct and destroy it with the renderer's GL context current.
class CanvasRenderer final : public RenderOverlay {
 public:
  CanvasRenderer();
  ~CanvasRenderer() override;
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  void DrawOverlay(World& world, Renderer& renderer, int width, int height) override;
  void ReleaseGpuObjects() override;
  void MakeGpuObjects() override;

 private:
  struct Quad;
  void Draw(Renderer& renderer, const Quad& quad, unsigned texture);
  const Texture* TextImage(const Font& font, const std::string& text, int pixelSize, int wrap, int align);

  std::unique_ptr<gl::Shader> shader_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  Vec2 screen_{1.0f};
  uint64_t frame_ = 0;
  struct CachedText {
    std::unique_ptr<Texture> texture;
    uint64_t lastUsed = 0;
  };
  // By font identity (handle slot and generation), pixel size, wrap width, alignment, text.
  std::map<std::tuple<uint32_t, uint32_t, int, int, int, std::string>, CachedText> texts_;
};

}  // namespace vx
