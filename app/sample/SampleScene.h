#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace vx {
class World;
}

namespace vx::sample {

// Builds the sample scene: a spinning beacon, a patrolling walker with a
// heartbeat, and a template of crates copied along the walker's path.
void BuildSampleScene(World& world);

// Runs the sample headless for `frames` frames at `fps` and returns its report.
nlohmann::json RunSampleScene(uint64_t frames, double fps);

}  // namespace vx::sample
