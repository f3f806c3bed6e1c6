#include "engine/audio/AudioClip.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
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

struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

}  // namespace

AudioClip::AudioClip(std::string name) : Asset(std::move(name)), samples_(std::make_shared<const ClipSamples>()) {}

AudioClip::AudioClip(std::string name, ClipSamples samples)
    : Asset(std::move(name)), samples_(std::make_shared<const ClipSamples>(Validated(std::move(samples)))) {}

std::unique_ptr<AudioClip> AudioClip::Load(std::string name, const std::filesystem::path& file) {
  auto silent = [&](std::string_view why) {
    LogError("audio clip \"{}\": cannot read {}: {}", name, file.string(), why);
    return std::make_unique<AudioClip>(std::move(name));
  };

  if (const std::string problem = RegularFileProblem(file); !problem.empty()) return silent(problem);
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open(file.c_str(), SFM_READ, &info));
  if (!sf) return silent(sf_strerror(nullptr));
  if (info.samplerate <= 0 || info.channels <= 0) return silent("no audio stream");
  if (info.channels > kMaxChannels)
    return silent(fmt::format("{} channels are more than {}", info.channels, kMaxChannels));
  if (info.samplerate > kMaxSampleRate)
    return silent(fmt::format("a sample rate of {} Hz is above {} Hz", info.samplerate, kMaxSampleRate));
  const int64_t maxFrames = kMaxSeconds * info.samplerate;
  auto tooLong = [&] { return silent(fmt::format("longer than {} seconds", kMaxSeconds)); };
  if (info.frames > maxFrames) return tooLong();

  // Read as normalised floats, whatever the file holds: libsndfile leaves
  // float data unscaled when asked for 16-bit samples (float WAVs would read
  // as silence). Read until the decoder stops rather than trusting
  // info.frames: some MP3 and OGG streams report an estimate.
  ClipSamples s;
  s.sampleRate = info.samplerate;
  const int channels = info.channels;
  std::vector<int16_t> pcm;
  if (info.frames > 0 && info.frames < (int64_t{1} << 31))
    pcm.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(channels));
  constexpr sf_count_t kChunkFrames = 4096;
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(channels));
  for (int64_t frames = 0;;) {
    const sf_count_t got = sf_readf_float(sf.get(), chunk.data(), kChunkFrames);
    if (got <= 0) break;
    if ((frames += got) > maxFrames) return tooLong();
    for (size_t i = 0; i < static_cast<size_t>(got) * static_cast<size_t>(channels); ++i)
      pcm.push_back(static_cast<int16_t>(std::clamp(std::lround(chunk[i] * 32768.0f), -32768L, 32767L)));
  }
  if (sf_error(sf.get()) != SF_ERR_NO_ERROR) return silent(sf_strerror(sf.get()));
  if (pcm.empty()) return silent("the file holds no samples");

  s.channels = channels > 2 ? 2 : channels;
  s.pcm = channels > 2 ? KeepFirstTwoChannels(pcm, channels) : std::move(pcm);
  return std::make_unique<AudioClip>(std::move(name), std::move(s));
}

}  // namespace vx
