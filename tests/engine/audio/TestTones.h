// Generated sounds for the audio tests: sine tones and silence, and a way to
// find where a tone starts in rendered output.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace vx::test {

inline ClipSamples Tone(double frequency, double seconds, int sampleRate = 44100, int channels = 1,
                        double amplitude = 0.5) {
  ClipSamples s;
  s.sampleRate = sampleRate;
  s.channels = channels;
  const auto frames = static_cast<size_t>(std::llround(seconds * sampleRate));
  s.pcm.resize(frames * static_cast<size_t>(channels));
  for (size_t f = 0; f < frames; ++f) {
    const double v = amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(f) / sampleRate);
    for (int c = 0; c < channels; ++c)
      s.pcm[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<int16_t>(v * 32767.0);
  }
  return s;
}

// Root mean square of one channel of interleaved frames [first, first + count), in 0..1.
inline double Rms(const std::vector<int16_t>& pcm, int channels, int channel, size_t first, size_t count) {
  double sum = 0.0;
  for (size_t f = first; f < first + count; ++f) {
    const double v = pcm[f * static_cast<size_t>(channels) + static_cast<size_t>(channel)] / 32768.0;
    sum += v * v;
  }
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// The first frame whose absolute value on any channel passes `threshold` (0..1), or -1.
inline int64_t FirstLoudFrame(const std::vector<int16_t>& pcm, int channels, double threshold = 0.05) {
  const auto limit = static_cast<int>(threshold * 32768.0);
  for (size_t i = 0; i < pcm.size(); ++i)
    if (std::abs(static_cast<int>(pcm[i])) > limit) return static_cast<int64_t>(i / static_cast<size_t>(channels));
  return -1;
}

// The last such frame, or -1.
inline int64_t LastLoudFrame(const std::vector<int16_t>& pcm, int channels, double threshold = 0.05) {
  const auto limit = static_cast<int>(threshold * 32768.0);
  for (size_t i = pcm.size(); i-- > 0;)
    if (std::abs(static_cast<int>(pcm[i])) > limit) return static_cast<int64_t>(i / static_cast<size_t>(channels));
  return -1;
}

}  // namespace vx::test
