// vx_songmaker: renders a song score (see SongScore.h) to a mono OGG Vorbis
// file. The demo songs in content/songs are made with it from the scores in
// this folder; `ninja songs` remakes them.
#include "SongRender.h"
#include "SongScore.h"
#include "engine/core/FileWrite.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// libsndfile's virtual file over a string: the encoder seeks back to fill in headers.
struct MemoryFile {
  std::string bytes;
  sf_count_t at = 0;

  static MemoryFile& Of(void* data) { return *static_cast<MemoryFile*>(data); }
  static SF_VIRTUAL_IO Io() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* f) -> sf_count_t { return static_cast<sf_count_t>(Of(f).bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* f) -> sf_count_t {
      MemoryFile& m = Of(f);
      const sf_count_t base = whence == SEEK_SET   ? 0
                              : whence == SEEK_CUR ? m.at
                                                   : static_cast<sf_count_t>(m.bytes.size());
      if (base + offset < 0) return -1;
      m.at = base + offset;
      return m.at;
    };
    io.read = [](void* out, sf_count_t count, void* f) -> sf_count_t {
      MemoryFile& m = Of(f);
      const sf_count_t size = static_cast<sf_count_t>(m.bytes.size());
      const sf_count_t n = std::clamp<sf_count_t>(size - m.at, 0, count);
      if (n > 0) std::memcpy(out, m.bytes.data() + m.at, static_cast<size_t>(n));
      m.at += n;
      return n;
    };
    io.write = [](const void* in, sf_count_t count, void* f) -> sf_count_t {
      MemoryFile& m = Of(f);
      const size_t end = static_cast<size_t>(m.at + count);
      if (end > m.bytes.size()) m.bytes.resize(end);
      std::memcpy(m.bytes.data() + m.at, in, static_cast<size_t>(count));
      m.at += count;
      return count;
    };
    io.tell = [](void* f) -> sf_count_t { return Of(f).at; };
    return io;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s SCORE OUT.ogg [QUALITY 0..1, default 0.1]\n", argv[0]);
    return 2;
  }
  double quality = argc == 4 ? std::strtod(argv[3], nullptr) : 0.1;
  if (!(quality >= 0.0 && quality <= 1.0)) {
    std::fprintf(stderr, "error: quality must be 0 to 1, got %s\n", argv[3]);
    return 2;
  }
  try {
    const vx::songs::SongScore score = vx::songs::ReadScore(argv[1]);
    const std::vector<float> samples = vx::songs::RenderSong(score);

    SF_INFO info{};
    info.samplerate = score.sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    // Encoded into memory, then written as the game writes its files (never over a link or a device).
    MemoryFile encoded;
    SF_VIRTUAL_IO io = MemoryFile::Io();
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &encoded);
    if (!out) {
      std::fprintf(stderr, "error: %s: %s\n", argv[2], sf_strerror(nullptr));
      return 1;
    }
    sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    if (!score.title.empty()) sf_set_string(out, SF_STR_TITLE, score.title.c_str());
    // In small pieces: libvorbis (through libsndfile) crashes on one write of a whole song.
    sf_count_t written = 0;
    const auto total = static_cast<sf_count_t>(samples.size());
    while (written < total) {
      const sf_count_t n = sf_writef_float(out, samples.data() + written, std::min<sf_count_t>(4096, total - written));
      if (n <= 0) break;
      written += n;
    }
    sf_close(out);
    if (written != static_cast<sf_count_t>(samples.size())) {
      std::fprintf(stderr, "error: %s: only %lld of %zu frames written\n", argv[2], static_cast<long long>(written),
                   samples.size());
      return 1;
    }
    if (const std::string why = vx::WriteFileAtomically(argv[2], encoded.bytes); !why.empty()) {
      std::fprintf(stderr, "error: cannot write %s: %s\n", argv[2], why.c_str());
      return 1;
    }
    std::printf("%s: \"%s\", %.1f s at %.0f BPM, %d bars\n", argv[2], score.title.c_str(),
                static_cast<double>(samples.size()) / score.sampleRate, score.tempo, score.Bars());
  } catch (const vx::songs::ScoreError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
