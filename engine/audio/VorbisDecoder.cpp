#include "engine/audio/ClipDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <memory>

namespace vx {

namespace {
// stb_vorbis's error codes that a damaged or foreign file gives.
const char* VorbisError(int code) {
  switch (code) {
    case VORBIS_file_open_failure:
      return "the file cannot be opened";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page:
      return "not an Ogg Vorbis file (the web build reads Ogg Vorbis only)";
    case VORBIS_outofmem:
      return "out of memory";
    case VORBIS_unexpected_eof:
      return "the file ends early";
    default:
      return "the Ogg Vorbis stream is damaged";
  }
}
struct VorbisCloser {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
}  // namespace

bool DecodeClipFile(const std::filesystem::path& file, DecodedClip& out, std::string& why) {
  int error = 0;
  std::unique_ptr<stb_vorbis, VorbisCloser> v(stb_vorbis_open_filename(file.c_str(), &error, nullptr));
  if (!v) {
    why = VorbisError(error);
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v.get());
  if (info.sample_rate == 0 || info.channels <= 0) {
    why = "no audio stream";
    return false;
  }
  out.sampleRate = static_cast<int>(info.sample_rate);
  out.channels = info.channels;
  out.pcm.clear();
  // Read until the decoder stops; the stream's own length is only a hint.
  if (const unsigned int frames = stb_vorbis_stream_length_in_samples(v.get()); frames > 0 && frames < (1u << 30))
    out.pcm.reserve(static_cast<size_t>(frames) * static_cast<size_t>(info.channels));
  constexpr int kChunkFrames = 4096;
  std::vector<short> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(info.channels));
  for (;;) {
    const int got =
        stb_vorbis_get_samples_short_interleaved(v.get(), info.channels, chunk.data(), static_cast<int>(chunk.size()));
    if (got <= 0) break;
    out.pcm.insert(out.pcm.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  return true;
}

}  // namespace vx
