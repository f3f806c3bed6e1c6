#include "engine/audio/ClipDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {

namespace {

class SndfileDecoder final : public ClipDecoder {
 public:
  SndfileDecoder(SNDFILE* file, const SF_INFO& info) : file_(file) {
    sampleRate_ = info.samplerate;
    channels_ = info.channels;
    endMissing_ = info.frames == SF_COUNT_MAX;  // libsndfile's length for a stream without an end
    framesHint_ = info.frames > 0 && !endMissing_ ? info.frames : 0;
  }
  ~SndfileDecoder() override { sf_close(file_); }

  // Read as normalised floats, whatever the file holds: libsndfile leaves
  // float data unscaled when asked for 16-bit samples (float WAVs would read
  // as silence).
  int64_t Read(int16_t* out, int64_t frames, std::string& why) override {
    chunk_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels_));
    const sf_count_t got = sf_readf_float(file_, chunk_.data(), frames);
    if (got < 0 || sf_error(file_) != SF_ERR_NO_ERROR) {
      why = sf_strerror(file_);
      return -1;
    }
    // Full scale is 32768, one more than the largest sample: 0.5 becomes 16384, while 1.0 would be
    // 32768 and is clamped to 32767 instead of wrapping to a negative value.
    for (size_t i = 0; i < static_cast<size_t>(got) * static_cast<size_t>(channels_); ++i)
      out[i] = static_cast<int16_t>(std::clamp(std::lround(chunk_[i] * 32768.0f), -32768L, 32767L));
    return got;
  }

 private:
  SNDFILE* file_;
  std::vector<float> chunk_;
};

}  // namespace

std::unique_ptr<ClipDecoder> ClipDecoder::Open(const std::filesystem::path& file, std::string& why) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    // No handle exists after a failed open; a null one asks for the library's last open error.
    why = sf_strerror(nullptr);
    return nullptr;
  }
  return std::make_unique<SndfileDecoder>(sf, info);
}

}  // namespace vx
