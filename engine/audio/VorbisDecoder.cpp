/*
 * Decodes Ogg Vorbis files to interleaved 16-bit samples through stb_vorbis. It defines the same
 * ClipDecoder::Open as SndfileDecoder.cpp, so a build can link only one of the two.
 */
#include "engine/audio/ClipDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace vx {

namespace {

// stb_vorbis's error codes that a damaged or foreign file gives.
const char* VorbisError(int code) {
  switch (code) {
    case VORBIS_file_open_failure:
      return "the file cannot be opened";
    // Data without an Ogg page at its start ends up here, which is what a file of another format
    // gives.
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

class VorbisDecoder final : public ClipDecoder {
 public:
  explicit VorbisDecoder(stb_vorbis* v) : v_(v) {
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    sampleRate_ = static_cast<int>(info.sample_rate);
    channels_ = info.channels;
    framesHint_ = stb_vorbis_stream_length_in_samples(v);
  }
  ~VorbisDecoder() override { stb_vorbis_close(v_); }

  int64_t Read(int16_t* out, int64_t frames, std::string& why) override {
    // The library takes the room in samples but returns frames per channel: 1024 stereo frames
    // pass 2048 and give back at most 1024.
    const int got = stb_vorbis_get_samples_short_interleaved(v_, channels_, out, static_cast<int>(frames) * channels_);
    if (got < 0) {
      why = VorbisError(stb_vorbis_get_error(v_));
      return -1;
    }
    return got;
  }

 private:
  stb_vorbis* v_;
};

}  // namespace

std::unique_ptr<ClipDecoder> ClipDecoder::Open(const std::filesystem::path& file, std::string& why) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
  if (!v) {
    // Without a decoder to ask, the reason comes from the open call's own error value.
    why = VorbisError(error);
    return nullptr;
  }
  return std::make_unique<VorbisDecoder>(v);
}

}  // namespace vx
