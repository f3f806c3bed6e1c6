#include "engine/audio/WindowClock.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace vx {

WindowClock::WindowClock(int stepsPerSecond) : steps_(stepsPerSecond) {}

double WindowClock::WallNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double WindowClock::WallOfEvent(uint32_t ticks) {
  // SDL 2 stamps events in whole milliseconds of SDL_GetTicks; counting back
  // from now keeps the finer clock (and survives the stamp's wrap).
  const uint32_t ago = SDL_GetTicks() - ticks;
  return WallNow() - static_cast<double>(ago) / 1000.0;
}

FrameSteps WindowClock::BeginFrame(double now, bool songPlaying, double songTime) {
  lastWall_ = wall_;
  lastAnchor_ = anchor_;
  double delta = steps_.StepSeconds();
  if (started_) {
    wallDelta_ = now - wall_;
    delta = song_.Step(wallDelta_, songPlaying, songTime);
  } else {
    // The first frame (after the scene's load, however long) is one step;
    // what was pressed before it counts in it.
    song_.Step(0.0, songPlaying, songTime);
    lastWall_ = now;
    lastAnchor_ = 0.0;
    started_ = true;
  }
  wall_ = now;
  FrameSteps frame;
  frame.steps = steps_.Advance(delta);
  frame.delta = steps_.StepSeconds();
  for (uint64_t i = 0; i < frame.steps; ++i) steps_.Stepped();
  anchor_ = steps_.Reached() + song_.Lead();
  // Without a song, a stall's capped time is gone: what happened in it counts now.
  latest_ = song_.Locked() ? anchor_ : steps_.Reached();
  return frame;
}

double WindowClock::StampOf(double wall) const { return std::min(lastAnchor_ + (wall - lastWall_), latest_); }

}  // namespace vx
