#pragma once

#include <filesystem>

namespace vx {

class World;

// Draws the world as it stands (every camera, then the canvases) into an
// offscreen OpenGL context at width x height and writes a PNG. Needs no
// display: SDL's "offscreen" video driver with Mesa EGL, unless
// SDL_VIDEODRIVER picks another. False, with one error line, when the size is
// out of range, no context can be made or the file cannot be written.
bool CaptureFrame(World& world, int width, int height, const std::filesystem::path& png);

}  // namespace vx
