/*
 * Passes the request straight to CaptureFrame and returns its result unchanged.
 */
#include "app/window/Screenshot.h"

#include "engine/ui/FrameCapture.h"

namespace vx {

bool RenderScreenshot(World& world, int width, int height, const std::filesystem::path& png) {
  return CaptureFrame(world, width, height, png);
}

}  // namespace vx
