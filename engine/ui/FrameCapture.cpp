/*
 * Checks the size, makes an offscreen context, renders the world with the canvases as an overlay,
 * reads the pixels back and hands them to the PNG writer.
 */
#include "engine/ui/FrameCapture.h"

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasRenderer.h"

#include <exception>

namespace vx {

bool CaptureFrame(World& world, int width, int height, const std::filesystem::path& png) {
  constexpr int kMaxSide = 8192;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    LogError("screenshot {}: size {}x{} is outside 1..{}", png.string(), width, height, kMaxSide);
    return false;
  }
  std::unique_ptr<GlContext> context = GlContext::CreateOffscreen();
  if (!context) {
    LogError("screenshot {}: no offscreen OpenGL context", png.string());
    return false;
  }
  std::vector<uint8_t> pixels;
  try {
    // Both renderers live inside the try block, so they are destroyed while `context` still
    // exists; `pixels` is declared outside it to outlive them.
    Renderer renderer;
    CanvasRenderer canvases;
    renderer.AddOverlay(canvases);
    renderer.Render(world, width, height);
    pixels = renderer.ReadPixels();
  } catch (const std::exception& e) {
    LogError("screenshot {}: {}", png.string(), e.what());
    return false;
  }
  return WritePng(png, width, height, pixels);
}

}  // namespace vx
