// Internal to the audio module: reads a sound file as 16-bit samples, chunk by
// chunk, so the caller can stop a file that runs too long. The desktop decodes
// with libsndfile (ogg, wav, flac, mp3, ...); the web build, where every byte
// of code is downloaded, with stb_vorbis (Ogg Vorbis only).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vx {

class ClipDecoder {
 public:
  // Null, with the reason in `why`, when the file cannot be opened as audio.
  static std::unique_ptr<ClipDecoder> Open(const std::filesystem::path& file, std::string& why);
  virtual ~ClipDecoder() = default;

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }  // as stored in the file; may be more than two
  // The stream's length in frames as its header gives it; 0 when unknown. Only a hint.
  int64_t FramesHint() const { return framesHint_; }
  // The decoder finds no end to the stream: a file cut short (an OGG's length
  // is read from its last page).
  bool EndMissing() const { return endMissing_; }

  // Reads up to `frames` frames, interleaved, into `out` (room for frames *
  // Channels() samples). Returns the frames read, 0 at the end of the stream,
  // or -1 with the reason in `why`.
  virtual int64_t Read(int16_t* out, int64_t frames, std::string& why) = 0;

 protected:
  int sampleRate_ = 0;
  int channels_ = 0;
  int64_t framesHint_ = 0;
  bool endMissing_ = false;
};

}  // namespace vx
