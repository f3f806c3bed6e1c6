// A display imitated headless (`vornex run --display-fps N`): displayed frames
// of N a second, made irregular on purpose (a seeded jitter, stalls), each
// running the steps its time needs, as the window player runs them. The run's
// scripted input goes through the window's path: it reaches the game only at
// the displayed frame after its moment, stamped with that moment, as a
// platform stamps its events. So a run shows whether its outcome depends on
// the display; with a sound clock, it should not (docs/frame.md).
// Depends on the runner and engine/input.
#pragma once

#include "app/run/Runner.h"
#include "engine/core/StepClock.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string_view>

namespace vx::app {

// How the imitated display's frames come.
struct DisplayPattern {
  int fps = 60;
  double jitter = 0.0;      // percent: each frame lasts 1/fps × (1 ± up to this share)
  double stall = 0.0;       // seconds one frame lasts instead, every `stallEvery` seconds
  double stallEvery = 0.0;  // 0: no stalls
  uint64_t seed = 0;

  // "LENGTH/EVERY" in seconds (0.2/10). Throws RunError(2).
  void ParseStall(std::string_view text);
};

class ImitatedDisplay final : public FrameFeed {
 public:
  ImitatedDisplay(DisplayPattern pattern, int stepsPerSecond);

  void Attach(World& world, const RunOptions& options) override;
  std::optional<FrameSteps> NextFrame(World& world) override;
  void FrameDone(World&) override {}
  void RunEnded(World&, const nlohmann::json&) override {}
  nlohmann::json Describe() const override;

 private:
  double NextFrameLength();
  // Turns the script's input up to game time `until` into stamped events,
  // each step's changes stamped in the middle of that step.
  void Deliver(double until);

  DisplayPattern pattern_;
  StepClock clock_;
  std::mt19937_64 random_;
  double shown_ = 0.0;      // display time so far
  double nextStall_ = 0.0;  // display time of the next stall
  std::unique_ptr<InputSource> script_;
  QueuedInput* queued_ = nullptr;  // owned by the world's Input
  FrameTime scriptTime_;           // the step the script is read for next, as the world will run it
  InputFrame last_;                // what the script gave in the step before
};

}  // namespace vx::app
