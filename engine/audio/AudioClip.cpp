#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace vx {

namespace {

ClipSamples Validated(ClipSamples s) {
  if (s.sampleRate <= 0) throw std::invalid_argument(fmt::format("sample rate must be positive, got {}", s.sampleRate));
  if (s.channels != 1 && s.channels != 2)
    throw std::invalid_argument(fmt::format("a clip has 1 or 2 channels, got {}", s.channels));
  if (s.pcm.size() % static_cast<size_t>(s.channels) != 0)
    throw std::invalid_argument(
        fmt::format("{} samples are not a whole number of {}-channel frames", s.pcm.size(), s.channels));
  return s;
}

// Files with more than two channels keep front left and right (first in every
// common layout), so the backends only ever see mono or stereo.
std::vector<int16_t> KeepFirstTwoChannels(const std::vector<int16_t>& in, int channels) {
  std::vector<int16_t> out;
  const size_t frames = in.size() / static_cast<size_t>(channels);
  out.reserve(frames * 2);
  for (size_t f = 0; f < frames; ++f) {
    out.push_back(in[f * static_cast<size_t>(channels)]);
    out.push_back(in[f * static_cast<size_t>(channels) + 1]);
  }
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name) : Asset(std::move(name)), samples_(std::make_shared<const ClipSamples>()) {}

AudioClip::AudioClip(std::string name, ClipSamples samples)
    : Asset(std::move(name)), samples_(std::make_shared<const ClipSamples>(Validated(std::move(samples)))) {}

std::unique_ptr<AudioClip> AudioClip::Load(std::string name, const std::filesystem::path& file) {
  auto silent = [&](std::string_view why) {
    LogError("audio clip \"{}\": cannot read {}: {}", name, file.string(), why);
    return std::make_unique<AudioClip>(std::move(name));
  };

  DecodedClip decoded;
  std::string why;
  if (!DecodeClipFile(file, decoded, why)) return silent(why);
  if (decoded.pcm.empty()) return silent("the file holds no samples");

  ClipSamples s;
  s.sampleRate = decoded.sampleRate;
  const int channels = decoded.channels;
  std::vector<int16_t>& pcm = decoded.pcm;
  s.channels = channels > 2 ? 2 : channels;
  s.pcm = channels > 2 ? KeepFirstTwoChannels(pcm, channels) : std::move(pcm);
  return std::make_unique<AudioClip>(std::move(name), std::move(s));
}

}  // namespace vx
