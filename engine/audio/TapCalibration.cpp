/*
 * Turns the times of a player's taps into an audio offset and builds the click track they tap to.
 * MedianTapOffset and Measure both reduce taps to signed distances from their nearest beats and
 * take the median, positive when the player taps late. Measure also refuses too few, scattered or
 * far-off taps, in that order. Clicks and Measure share one period and first-click time, so taps
 * must be timed from the track's start.
 */
#include "engine/audio/TapCalibration.h"

#include "engine/audio/AudioOffset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vx {

namespace {

// Each counted tap's offset from its nearest beat (see MedianTapOffset).
std::vector<double> BeatOffsets(const std::vector<double>& taps, double firstBeat, double period) {
  std::vector<double> offsets;
  if (!(period > 0.0)) return offsets;
  for (const double t : taps) {
    // An earlier tap would round to a beat before the first, which does not exist.
    if (!std::isfinite(t) || t < firstBeat - period / 2) continue;
    // With the first beat at 3.4 and a period of 0.6, a tap at 4.05 rounds to the beat at 4.0:
    // offset 0.05.
    const double beat = firstBeat + std::round((t - firstBeat) / period) * period;
    offsets.push_back(t - beat);
  }
  return offsets;
}

// Needs at least one value, since an empty list would index before its start; both callers check
// first.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::optional<double> MedianTapOffset(const std::vector<double>& taps, double firstBeat, double period,
                                      size_t minimumTaps) {
  const std::vector<double> offsets = BeatOffsets(taps, firstBeat, period);
  if (offsets.empty() || offsets.size() < minimumTaps) return std::nullopt;
  return Median(offsets);
}

ClipSamples ClickTrack(int beats, double period, double firstBeat, int sampleRate) {
  ClipSamples clip;
  clip.sampleRate = sampleRate;
  clip.channels = 1;
  const double length = firstBeat + period * std::max(beats, 0) + 0.5;
  clip.pcm.assign(static_cast<size_t>(length * sampleRate), 0);
  const auto clickFrames = static_cast<size_t>(0.03 * sampleRate);
  for (int b = 0; b < beats; ++b) {
    const double hz = b % 4 == 0 ? 1760.0 : 880.0;
    const auto start = static_cast<size_t>(std::llround((firstBeat + b * period) * sampleRate));
    // A sharp onset, so the beat is its first sample, then a short decay.
    for (size_t i = 0; i < clickFrames && start + i < clip.pcm.size(); ++i) {
      const double t = static_cast<double>(i) / sampleRate;
      const double v = std::sin(2.0 * std::numbers::pi * hz * t) * std::exp(-t * 120.0);
      clip.pcm[start + i] = static_cast<int16_t>(v * 26000.0);
    }
  }
  return clip;
}

// The clamp holds the period between 0.2 and 2 seconds; 100 bpm gives 0.6.
TapCalibration::TapCalibration(Plan plan) : plan_(plan), period_(60.0 / std::clamp(plan.bpm, 30.0, 300.0)) {
  plan_.taps = std::max(plan_.taps, 1);
}

ClipSamples TapCalibration::Clicks(int sampleRate) const {
  return ClickTrack(kCountIn + plan_.taps, period_, kFirstClick, sampleRate);
}

bool TapCalibration::Tap(double trackTime) {
  if (!std::isfinite(trackTime) || CountingIn(trackTime)) return false;
  taps_.push_back(trackTime);
  return true;
}

TapCalibration::Result TapCalibration::Measure() const {
  Result result;
  const std::vector<double> offsets = BeatOffsets(taps_, FirstCountedBeat(), period_);
  result.counted = offsets.size();
  // Half the beats asked for: a player may miss a few, never most.
  result.needed = std::max<size_t>(static_cast<size_t>(plan_.taps / 2), 1);
  // The floor of 1 in `needed` also keeps an empty list from reaching Median.
  if (result.counted < result.needed) {
    result.refusal = Result::Refusal::TooFewTaps;
    return result;
  }
  const double median = Median(offsets);
  std::vector<double> distances;
  // Offsets 0.04, 0.05, 0.06 and 0.25 give a spread of 0.01, so one stray tap does not spoil the
  // measure.
  for (const double o : offsets) distances.push_back(std::abs(o - median));
  result.spread = Median(distances);
  if (result.spread > kMaxSpread) {
    result.refusal = Result::Refusal::Scattered;
    return result;
  }
  if (std::abs(median) > kMaxAudioOffset) {
    result.refusal = Result::Refusal::OffTheBeat;
    return result;
  }
  result.offset = median;
  return result;
}

}  // namespace vx
