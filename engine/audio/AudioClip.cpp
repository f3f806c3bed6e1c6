/*
 * Makes sound clips from files or from samples in memory. Loading opens a decoder, checks what its
 * header states, reads the stream in chunks, cuts it to mono or stereo and hands the result to the
 * constructor, which checks the samples again and freezes them behind a shared pointer. A file
 * that fails along the way ends in a logged reason and a silent clip, so the caller of Load gets a
 * clip either way.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipDecoder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace vx {

namespace {

ClipSamples Validated(ClipSamples s) {
  if (s.sampleRate <= 0) throw std::invalid_argument(fmt::format("sample rate must be positive, got {}", s.sampleRate));
  if (s.channels != 1 && s.channels != 2)
    throw std::invalid_argument(fmt::format("a clip has 1 or 2 channels, got {}", s.channels));
  // Comes after the channel check, which keeps the divisor from being 0. With 2 channels, 7
  // samples would leave half a frame and are refused.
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
    // Frame f starts at f * channels: with 6 channels, 12 samples are 2 frames, and the values at
    // 0, 1, 6 and 7 are kept.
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
  // Moves `name` into the clip it returns, after logging it, so each use must leave Load at once.
  auto silent = [&](std::string_view why) {
    LogError("audio clip \"{}\": cannot read {}: {}", name, file.string(), why);
    return std::make_unique<AudioClip>(std::move(name));
  };

  if (const std::string problem = RegularFileProblem(file); !problem.empty()) return silent(problem);
  std::string why;
  std::unique_ptr<ClipDecoder> decoder = ClipDecoder::Open(file, why);
  if (!decoder) return silent(why);
  const int rate = decoder->SampleRate();
  const int channels = decoder->Channels();
  if (rate <= 0 || channels <= 0) return silent("no audio stream");
  if (channels > kMaxChannels) return silent(fmt::format("{} channels are more than {}", channels, kMaxChannels));
  if (rate > kMaxSampleRate) return silent(fmt::format("a sample rate of {} Hz is above {} Hz", rate, kMaxSampleRate));
  if (decoder->EndMissing()) return silent("the file is truncated or its length is unknown");
  const int64_t maxFrames = kMaxSeconds * rate;
  auto tooLong = [&] { return silent(fmt::format("longer than {} seconds", kMaxSeconds)); };
  // A hint of 0 (unknown) passes here; the read loop applies the same limit to what is really
  // decoded.
  if (decoder->FramesHint() > maxFrames) return tooLong();

  // Read until the decoder stops rather than trusting the header's length:
  // some MP3 and OGG streams report an estimate.
  ClipSamples s;
  s.sampleRate = rate;
  std::vector<int16_t> pcm;
  if (const int64_t hint = decoder->FramesHint(); hint > 0 && hint < (int64_t{1} << 31))
    pcm.reserve(static_cast<size_t>(hint) * static_cast<size_t>(channels));
  constexpr int64_t kChunkFrames = 4096;
  std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(channels));
  for (int64_t frames = 0;;) {
    const int64_t got = decoder->Read(chunk.data(), kChunkFrames, why);
    if (got < 0) return silent(why);
    if (got == 0) break;
    // Counted before the chunk is stored, so `pcm` never holds more than the limit: at 48,000 Hz
    // that is 28,800,000 frames.
    if ((frames += got) > maxFrames) return tooLong();
    pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * channels));
  }
  if (pcm.empty()) return silent("the file holds no samples");

  s.channels = channels > 2 ? 2 : channels;
  s.pcm = channels > 2 ? KeepFirstTwoChannels(pcm, channels) : std::move(pcm);
  return std::make_unique<AudioClip>(std::move(name), std::move(s));
}

}  // namespace vx
