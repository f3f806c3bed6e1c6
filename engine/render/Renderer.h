#pragma once

#include "engine/core/Subsystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vx {

class GlContext;
class Renderer;
class World;
namespace gl {
class GpuResources;
}

// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;  // every glDraw* of the frame, overlays included
  int cameras = 0;
  size_t instancesDrawn = 0;  // mesh and particle instances that passed culling, all passes
  size_t culled = 0;          // instances outside a camera's view, camera passes only
};

// Something drawn over the scene after every camera, in target pixels (the UI).
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void DrawOverlay(World& world, Renderer& renderer, int width, int height) = 0;
  // A lost GL context came back empty (Renderer::RestoreGpuObjects): first
  // every overlay lets go of its dead objects, then each makes its own anew.
  virtual void ReleaseGpuObjects() {}
  virtual void MakeGpuObjects() {}
};

// The OpenGL 3.3 renderer. Each frame it draws every enabled camera in depth
// order into its own framebuffer at the quality level's render scale and
// anti-aliasing: sky or solid clear, a directional light's shadow map where
// the quality level allows, opaque surfaces batched by mesh and material and
// drawn instanced, then transparent ones back to front; pieces outside a
// camera's view are culled first. Overlays draw on top at full resolution.
// Needs a current GL context for its whole life.
class Renderer final : public Subsystem {
 public:
  // With a window, Draw() draws at the window's drawable size and shows the
  // frame; without one, call Render() and read the pixels back.
  explicit Renderer(GlContext* window = nullptr);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render(World& world, int width, int height);
  void Draw(World& world) override;

  // The last frame, RGBA, rows from the top.
  std::vector<uint8_t> ReadPixels() const;
  // The GL texture holding the last frame (rows from the bottom), for a tool
  // that shows it inside a window of its own; 0 before the first Render.
  unsigned OutputTexture() const;
  int Width() const;
  int Height() const;
  const RenderStats& Stats() const;

  void AddOverlay(RenderOverlay& overlay);
  void RemoveOverlay(RenderOverlay& overlay);

  // For overlays drawing with the same GPU copies of meshes and textures.
  gl::GpuResources& Resources();
  // After the GL context was lost and restored (a browser drops a backgrounded
  // page's WebGL context): every GL object of the renderer and its overlays is
  // made again in the current context; the GPU copies of meshes, textures and
  // texts are uploaded again on their next draw.
  void RestoreGpuObjects();
  void CountDrawCall();

  // From now on Present() draws the 3D pass at the scale that holds the
  // frame rate (DynamicResolution, judged on the world's frame times), never
  // above the pixel-ratio cap for a screen of `pixelRatio`; the interface
  // stays at the screen's resolution. The web build's: a phone's screen.
  void HoldFrameRate(float pixelRatio);
  // The share of the quality level's 3D resolution drawn: 1 unless held.
  float SceneScale() const;

  // How far from the camera the directional shadow reaches, world units.
  float shadowDistance = 60.0f;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vx
