// The committed demo songs decode to a few minutes of sound with a clear beat
// at their score's tempo.
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vx {
namespace {

// Loudness every 5 ms, as a mean of absolute values.
std::vector<double> Envelope(const ClipSamples& s, double from, double seconds) {
  const auto hop = static_cast<size_t>(s.sampleRate / 200);
  const auto first = static_cast<size_t>(from * s.sampleRate);
  const auto count = static_cast<size_t>(seconds * 200);
  std::vector<double> env(count, 0.0);
  for (size_t i = 0; i < count; ++i)
    for (size_t k = 0; k < hop; ++k)
      env[i] += std::abs(s.pcm[(first + i * hop + k) * static_cast<size_t>(s.channels)]) / 32768.0;
  // Onsets, not loudness: only rises count.
  std::vector<double> rise(count, 0.0);
  for (size_t i = 1; i < count; ++i) rise[i] = std::max(0.0, env[i] - env[i - 1]);
  return rise;
}

double Correlation(const std::vector<double>& x, size_t lag) {
  double xy = 0, xx = 0;
  for (size_t i = 0; i + lag < x.size(); ++i) {
    xy += x[i] * x[i + lag];
    xx += x[i] * x[i];
  }
  return xx > 0 ? xy / xx : 0.0;
}

struct Song {
  const char* file;
  double tempo;
};
void PrintTo(const Song& s, std::ostream* os) { *os << s.file; }

class DemoSongs : public ::testing::TestWithParam<Song> {};

TEST_P(DemoSongs, AreAFewMinutesLongWithABeatAtTheirTempo) {
  const char* root = std::getenv("VX_SOURCE_DIR");  // set by ctest
  if (!root) root = VX_SOURCE_DIR;
  ErrorCapture errors;
  auto clip = AudioClip::Load("song", std::filesystem::path(root) / "content/songs" / GetParam().file);
  ASSERT_TRUE(errors.Lines().empty()) << errors.Lines()[0];
  EXPECT_GT(clip->Length(), 150.0);
  EXPECT_LT(clip->Length(), 240.0);

  // Half a minute from the middle of the song: onsets repeat every beat, far
  // more than at a lag off the sixteenth-note grid (a beat and a third).
  const std::vector<double> onsets = Envelope(*clip->Samples(), 60.0, 30.0);
  const double beat = 60.0 / GetParam().tempo;
  const auto lag = static_cast<size_t>(std::lround(beat * 200));
  const auto offLag = static_cast<size_t>(std::lround(beat * 4.0 / 3.0 * 200));
  const double onBeat =
      std::max({Correlation(onsets, lag - 1), Correlation(onsets, lag), Correlation(onsets, lag + 1)});
  EXPECT_GT(onBeat, 0.3);
  EXPECT_GT(onBeat, 1.5 * Correlation(onsets, offLag)) << onBeat << " vs " << Correlation(onsets, offLag);
}

INSTANTIATE_TEST_SUITE_P(Content, DemoSongs,
                         ::testing::Values(Song{"neon-steps.ogg", 128.0}, Song{"glass-canyon.ogg", 100.0}),
                         [](const auto& param) { return std::string(param.param.file).substr(0, 4); });

}  // namespace
}  // namespace vx
