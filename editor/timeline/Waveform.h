// A song's loudness outline for the timeline: the lowest and highest sample
// of every few milliseconds, so a column of any width is drawn from a few
// buckets rather than from every sample.
#pragma once

#include <utility>
#include <vector>

namespace vx::editor {

class Waveform {
 public:
  static constexpr double kBucketSeconds = 0.005;

  Waveform() = default;
  // `mono` at `sampleRate` samples a second, values -1..1.
  Waveform(const std::vector<float>& mono, int sampleRate);

  double Seconds() const { return seconds_; }
  bool Empty() const { return low_.empty(); }
  // The lowest and highest sample from `from` to `to` seconds (at least the
  // bucket holding `from`); {0, 0} outside the song.
  std::pair<float, float> Range(double from, double to) const;

 private:
  double seconds_ = 0;
  double bucketSeconds_ = kBucketSeconds;  // as whole samples make it at the song's rate
  std::vector<float> low_, high_;
};

}  // namespace vx::editor
