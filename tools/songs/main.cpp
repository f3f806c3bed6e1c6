// vx_songmaker: renders a song score (see SongScore.h) to a mono OGG Vorbis
// file. The demo songs in content/songs are made with it from the scores in
// this folder; `ninja songs` remakes them.
#include "SongRender.h"
#include "SongScore.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    SNDFILE* out = sf_open(argv[2], SFM_WRITE, &info);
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
    std::printf("%s: \"%s\", %.1f s at %.0f BPM, %d bars\n", argv[2], score.title.c_str(),
                static_cast<double>(samples.size()) / score.sampleRate, score.tempo, score.Bars());
  } catch (const vx::songs::ScoreError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
