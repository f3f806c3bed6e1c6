// A stand-in course for measuring and showing the renderer: a zig-zag path of
// floor tiles, the line's trailing body on it, walls, gems and a crown, a sun
// with shadows, fog, and a camera from above at an angle, as the game frames
// its line. Not game code: the game's own courses come from scene files.
#pragma once

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace vx::bench {

struct CourseScene {
  // `pieces` floor tiles, one unit each; the line has run along the first `lineLength` of them.
  CourseScene(World& world, int pieces, int lineLength);
  // Puts the camera where the game's follower would be with the line's head at tile `index`.
  void FrameTile(int index);

  World& world;
  Camera* camera = nullptr;
  std::vector<Vec3> path;  // centre of each tile, in order
  std::vector<std::unique_ptr<Material>> materials;
};

}  // namespace vx::bench
