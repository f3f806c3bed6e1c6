#pragma once

#include <cstdint>

namespace vx {

// Time as the frame loop sees it. All game logic uses scaled time.
struct FrameTime {
  double time = 0.0;          // game time including this frame's delta
  double unscaledTime = 0.0;  // the same without the time scale
  float deltaTime = 0.0f;     // this frame's game time step (unscaled * timeScale)
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  uint64_t frameCount = 0;  // index of the current frame; the first frame is 0
};

}  // namespace vx
