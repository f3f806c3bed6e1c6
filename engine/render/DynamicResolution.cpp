#include "engine/render/DynamicResolution.h"

#include <algorithm>

namespace vx {

float DynamicResolution::CeilingFor(float pixelRatio) {
  return pixelRatio > kMaxPixelRatio ? kMaxPixelRatio / pixelRatio : 1.0f;
}

void DynamicResolution::SetCeiling(float ceiling) {
  ceiling_ = std::clamp(ceiling, kMinScale, 1.0f);
  scale_ = std::min(scale_, ceiling_);
}

float DynamicResolution::Frame(double seconds) {
  if (seconds <= 0.0 || seconds > kStall) return scale_;
  sinceDown_ += seconds;
  frames_[count_++] = seconds;
  if (count_ < kWindow) return scale_;
  count_ = 0;
  const auto late = std::count_if(frames_.begin(), frames_.end(), [&](double f) { return f > kLateFactor * target_; });
  // A quarter of the frames late: the frame rate is lost, not a hitch or two.
  if (static_cast<size_t>(late) * 4 >= kWindow) {
    scale_ = std::max(kMinScale, scale_ * kStepDown);
    sinceDown_ = 0.0;
  } else if (static_cast<size_t>(late) * kUpWhenOneIn <= kWindow && sinceDown_ >= kHoldAfterDown) {
    scale_ = std::min(ceiling_, scale_ * kStepUp);
  }
  return scale_;
}

}  // namespace vx
