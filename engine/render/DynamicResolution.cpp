/*
 * Adjusts the render scale from measured frame times, judging them a window at a time; between
 * verdicts the scale holds.
 */
#include "engine/render/DynamicResolution.h"

#include <algorithm>

namespace vx {

float DynamicResolution::CeilingFor(float pixelRatio) {
  return pixelRatio > kMaxPixelRatio ? kMaxPixelRatio / pixelRatio : 1.0f;
}

void DynamicResolution::SetCeiling(float ceiling) {
  ceiling_ = std::clamp(ceiling, kMinScale, 1.0f);
  // Lowering the ceiling cuts the scale at once; raising it only leaves room for later steps up.
  scale_ = std::min(scale_, ceiling_);
}

float DynamicResolution::Frame(double seconds) {
  if (seconds <= 0.0 || seconds > kStall) return scale_;
  sinceDown_ += seconds;
  frames_[count_++] = seconds;
  windowSeconds_ += seconds;
  if (count_ < kWindow && windowSeconds_ <= kWindowSeconds) return scale_;
  const size_t judged = count_;
  // Of 30 frames, 8 late ones step the scale down, 3 to 7 leave it, and at most 2 let it rise once
  // the hold has passed.
  const auto late = static_cast<size_t>(std::count_if(frames_.begin(), frames_.begin() + static_cast<ptrdiff_t>(judged),
                                                      [&](double f) { return f > kLateFactor * target_; }));
  count_ = 0;
  windowSeconds_ = 0.0;
  // A quarter of the frames late: the frame rate is lost, not a hitch or two.
  if (late * 4 >= judged) {
    scale_ = std::max(kMinScale, scale_ * kStepDown);
    sinceDown_ = 0.0;
  } else if (late * kUpWhenOneIn <= judged && sinceDown_ >= kHoldAfterDown) {
    scale_ = std::min(ceiling_, scale_ * kStepUp);
  }
  return scale_;
}

}  // namespace vx
