#pragma once

#include <cstdint>

namespace vx {

// How many steps a displayed frame runs, and how long each is.
struct FrameSteps {
  uint64_t steps = 1;
  float delta = 0.0f;  // game seconds of each step
};

// Turns the time of displayed frames into fixed steps of game time. The game's
// logic (World::Frame) always advances by one step, whatever the display
// does; a displayed frame adds its share of game time here and runs the steps
// that are due, then draws. What is left over (less than a step) waits for the
// next frame, and tells the picture how far it stands between the last two
// steps (docs/frame.md).
class StepClock {
 public:
  // The game's step rate where nothing else is asked for. Levels, the course
  // builder's placement and every frame count of a run are in these steps.
  static constexpr int kStepsPerSecond = 60;

  explicit StepClock(int stepsPerSecond = kStepsPerSecond);

  // Adds `seconds` of game time (a displayed frame's, steered to the song)
  // and returns how many steps are now due. Negative time adds nothing.
  uint64_t Advance(double seconds);
  // One step was taken.
  void Stepped() { ++stepped_; }

  float StepSeconds() const { return step_; }
  int StepsPerSecond() const { return rate_; }
  // Game time the displayed frames have reached, and how much of it the steps have.
  double Reached() const { return reached_; }
  double SteppedTime() const { return static_cast<double>(stepped_) / rate_; }
  uint64_t Steps() const { return stepped_; }
  // How far the displayed time stands past the last step, as a share of a
  // step in [0, 1]: 0 shows the last step as it is.
  double Blend() const;

 private:
  int rate_;
  float step_;
  double reached_ = 0.0;
  uint64_t stepped_ = 0;
};

}  // namespace vx
