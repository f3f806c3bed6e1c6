// Internal to the audio module: reads a sound file into 16-bit samples. The
// desktop decodes with libsndfile (ogg, wav, flac, mp3, ...); the web build,
// where every byte of code is downloaded, with stb_vorbis (Ogg Vorbis only).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vx {

struct DecodedClip {
  int sampleRate = 0;
  int channels = 0;          // as stored in the file; may be more than two
  std::vector<int16_t> pcm;  // interleaved
};

// False, with the reason in `why`, when the file cannot be decoded.
bool DecodeClipFile(const std::filesystem::path& file, DecodedClip& out, std::string& why);

}  // namespace vx
