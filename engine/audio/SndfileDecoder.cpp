#include "engine/audio/ClipDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vx {

namespace {
struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
}  // namespace

bool DecodeClipFile(const std::filesystem::path& file, DecodedClip& out, std::string& why) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open(file.c_str(), SFM_READ, &info));
  if (!sf) {
    why = sf_strerror(nullptr);
    return false;
  }
  if (info.samplerate <= 0 || info.channels <= 0) {
    why = "no audio stream";
    return false;
  }

  // Read as normalised floats, whatever the file holds: libsndfile leaves
  // float data unscaled when asked for 16-bit samples (float WAVs would read
  // as silence). Read until the decoder stops rather than trusting
  // info.frames: some MP3 and OGG streams report an estimate.
  out.sampleRate = info.samplerate;
  out.channels = info.channels;
  const int channels = info.channels;
  std::vector<int16_t>& pcm = out.pcm;
  pcm.clear();
  if (info.frames > 0 && info.frames < (int64_t{1} << 31))
    pcm.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(channels));
  constexpr sf_count_t kChunkFrames = 4096;
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(channels));
  for (;;) {
    const sf_count_t got = sf_readf_float(sf.get(), chunk.data(), kChunkFrames);
    if (got <= 0) break;
    for (size_t i = 0; i < static_cast<size_t>(got) * static_cast<size_t>(channels); ++i)
      pcm.push_back(static_cast<int16_t>(std::clamp(std::lround(chunk[i] * 32768.0f), -32768L, 32767L)));
  }
  if (sf_error(sf.get()) != SF_ERR_NO_ERROR) {
    why = sf_strerror(sf.get());
    return false;
  }
  return true;
}

}  // namespace vx
