#include "engine/core/StepClock.h"

#include <algorithm>
#include <cmath>

namespace vx {

StepClock::StepClock(int stepsPerSecond)
    : rate_(std::max(stepsPerSecond, 1)), step_(1.0f / static_cast<float>(rate_)) {}

uint64_t StepClock::Advance(double seconds) {
  if (seconds > 0.0) reached_ += seconds;
  // Counted from the start rather than summed, so that rounding never gains
  // or loses a step however long the run; the slack keeps a frame of exactly
  // n steps from coming out one short.
  const auto due = static_cast<uint64_t>(std::floor(reached_ * rate_ + 1e-6));
  return due > stepped_ ? due - stepped_ : 0;
}

double StepClock::Blend() const { return std::clamp((reached_ - SteppedTime()) * rate_, 0.0, 1.0); }

}  // namespace vx
