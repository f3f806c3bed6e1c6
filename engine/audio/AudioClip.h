#pragma once

#include "engine/core/Asset.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Decoded sound: interleaved 16-bit frames at one sample rate. Immutable once
// made, so backends and voices share it; a voice keeps it alive while it holds it.
struct ClipSamples {
  int sampleRate = 44100;    // frames per second, > 0
  int channels = 1;          // 1 (mono) or 2 (stereo)
  std::vector<int16_t> pcm;  // frames * channels values, frame-interleaved

  int64_t Frames() const { return static_cast<int64_t>(pcm.size()) / channels; }
  double Length() const { return static_cast<double>(Frames()) / sampleRate; }
};

// A sound asset: a song or an effect, decoded whole into memory when loaded
// (songs are a few minutes, so streaming would buy little and cost sync accuracy).
class AudioClip : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "clip";

  // A silent clip of length 0.
  explicit AudioClip(std::string name);
  // From samples made in memory (tests, tools). Refuses (throws
  // std::invalid_argument) a rate <= 0, a channel count other than 1 or 2, or
  // a sample count that is not a whole number of frames.
  AudioClip(std::string name, ClipSamples samples);

  // Decodes an OGG Vorbis, WAV, FLAC or MP3 file (anything libsndfile reads).
  // A missing or unreadable file gives one error-log line naming it and a
  // silent clip of length 0; never throws for bad files. So does a file that
  // is not a regular file, or that decodes to more than kMaxSeconds or at a
  // rate above kMaxSampleRate, or with more than kMaxChannels (decoding stops there: a small file may
  // declare hours of sound).
  static std::unique_ptr<AudioClip> Load(std::string name, const std::filesystem::path& file);
  static constexpr int64_t kMaxSeconds = 600;  // ten minutes: 110 MB of 48 kHz stereo
  static constexpr int kMaxSampleRate = 192000;
  static constexpr int kMaxChannels = 8;

  std::string_view Kind() const override { return kAssetKind; }

  double Length() const { return samples_->Length(); }  // seconds
  int64_t Frames() const { return samples_->Frames(); }
  int SampleRate() const { return samples_->sampleRate; }
  int Channels() const { return samples_->channels; }
  const std::shared_ptr<const ClipSamples>& Samples() const { return samples_; }

 private:
  std::shared_ptr<const ClipSamples> samples_;  // never null
};

}  // namespace vx
