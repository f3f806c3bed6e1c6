#pragma once

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace vx {

class CanvasRenderer;
class Text;

// A line of text over whatever the window shows (a live reload's error, the
// calibration's instructions). Its widgets live in a world of their own, so
// the game's world, and a replay of it, never see them. Construct and destroy
// it with the window's GL context current.
class MessageOverlay final : public RenderOverlay {
 public:
  MessageOverlay();
  ~MessageOverlay() override;

  // Empty hides it. `top`: at the top of the screen, else in the middle, larger.
  void Show(const std::string& text, bool top = true);
  const std::string& Shown() const;

  void DrawOverlay(World& world, Renderer& renderer, int width, int height) override;
  void ReleaseGpuObjects() override;
  void MakeGpuObjects() override;

 private:
  World own_;
  std::unique_ptr<CanvasRenderer> canvases_;
  Text* text_ = nullptr;
  SceneObject* back_ = nullptr;
};

}  // namespace vx
