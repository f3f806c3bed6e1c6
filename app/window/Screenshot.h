#pragma once

#include <filesystem>

namespace vx {

class World;

// The runner's --screenshot T:FILE.png: draws the world as it stands, at
// width x height, offscreen (no display needed), and writes FILE.png. False,
// with one error line naming the file, when that fails; the run goes on.
bool RenderScreenshot(World& world, int width, int height, const std::filesystem::path& png);

}  // namespace vx
