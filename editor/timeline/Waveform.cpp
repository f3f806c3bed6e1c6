/*
 * Reduces a song to one low and one high sample per bucket, then answers a time range by merging
 * the buckets it touches.
 */
#include "editor/timeline/Waveform.h"

#include <algorithm>
#include <cmath>

namespace vx::editor {

Waveform::Waveform(const std::vector<float>& mono, int sampleRate) {
  if (sampleRate <= 0 || mono.empty()) return;
  // A bucket is a whole number of samples, so its real length is kept: at 22050 Hz, 110.25 rounds
  // to 110, or about 4.989 ms. At least 1, or the loop below would not advance.
  const auto perBucket = std::max<size_t>(1, static_cast<size_t>(std::lround(sampleRate * kBucketSeconds)));
  bucketSeconds_ = static_cast<double>(perBucket) / sampleRate;
  seconds_ = static_cast<double>(mono.size()) / sampleRate;
  const size_t buckets = (mono.size() + perBucket - 1) / perBucket;
  low_.reserve(buckets);
  high_.reserve(buckets);
  for (size_t at = 0; at < mono.size(); at += perBucket) {
    const auto [lo, hi] =
        std::minmax_element(mono.begin() + static_cast<std::ptrdiff_t>(at),
                            mono.begin() + static_cast<std::ptrdiff_t>(std::min(mono.size(), at + perBucket)));
    low_.push_back(*lo);
    high_.push_back(*hi);
  }
}

std::pair<float, float> Waveform::Range(double from, double to) const {
  if (Empty() || to < 0 || from >= seconds_) return {0.0f, 0.0f};
  const auto first = static_cast<size_t>(std::max(0.0, std::floor(from / bucketSeconds_)));
  // With 5 ms buckets, 0.012 to 0.021 s reads buckets 2 to 4.
  const size_t last =
      std::min(low_.size() - 1, std::max(first, static_cast<size_t>(std::max(0.0, to / bucketSeconds_))));
  float lo = low_[first], hi = high_[first];
  for (size_t b = first + 1; b <= last; ++b) {
    lo = std::min(lo, low_[b]);
    hi = std::max(hi, high_[b]);
  }
  return {lo, hi};
}

}  // namespace vx::editor
