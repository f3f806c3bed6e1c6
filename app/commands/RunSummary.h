// One line that says how a run of a level went, for people: the scene, won or
// lost, the percentage, diamonds, crowns, frames and game time.
#pragma once

#include <cstdint>
#include <string>

namespace vx {
class World;
}

namespace vx::app {

struct RunSummary {
  std::string scene;
  bool hasLine = false;  // the scene has a MainLine (it is a level)
  bool started = false;  // the run was started by a tap
  bool won = false;
  bool lost = false;  // stopped by a "Wall" and not revived
  int percentage = 0;
  int diamonds = 0;
  int crowns = 0;
  uint64_t frames = 0;
  double seconds = 0.0;

  // "course: won, 100%, 10 diamonds, 2 crowns, 485 frames, 8.08 s"
  std::string Line() const;
};

// The state of the world's line now; `frames` is the count of frames run.
RunSummary SummariseRun(const World& world, const std::string& scene, uint64_t frames);

}  // namespace vx::app
