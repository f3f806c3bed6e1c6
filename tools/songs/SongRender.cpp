/*
 * Turns a score into mono samples by mixing every sounding step into one buffer and then scaling
 * the whole to a fixed peak. The timeline gives the bars in time, each bar's section names the
 * patterns that play, and a step with a pitch goes to the tonal voices while one without goes to
 * the percussion. Voices only add to the buffer, so overlapping sounds sum freely until the final
 * scaling. One noise generator serves the whole render, so adding or reordering percussion changes
 * the noise in later hits.
 */
#include "SongRender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vx::songs {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// A fixed-seed generator, so that the same score always renders the same samples.
class Noise {
 public:
  float Next() {
    // The state must never be zero, as these shifts would then yield zero forever; from a nonzero
    // start they cannot reach it.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The top 53 bits divided by 2^52 span 0 to just under 2, so the result runs from -1 to 1.
    return static_cast<float>(static_cast<double>(state_ >> 11) / 4503599627370496.0 - 1.0);
  }

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Adds `seconds` of `voice(t)` into `out` from frame `start`.
template <class Voice>
void Add(std::vector<float>& out, int rate, size_t start, double seconds, Voice voice) {
  // The voice is called once per frame in time order, which voices that carry state between
  // samples rely on. A quarter second at 44100 Hz is 11025 calls, fewer if the buffer ends first.
  const auto frames = static_cast<size_t>(seconds * rate);
  for (size_t i = 0; i < frames && start + i < out.size(); ++i)
    out[start + i] += static_cast<float>(voice(static_cast<double>(i) / rate));
}

// Attack-release envelope for tonal notes of `length` seconds.
double Envelope(double t, double length, double attack, double release) {
  // The release starts at `length`, not before it, so callers render `length` plus the release
  // time for the note to reach zero. With a length of 1 s and a release of 0.3 s, the level at
  // 1.15 s is 0.5.
  if (t < attack) return t / attack;
  if (t > length) return std::max(0.0, 1.0 - (t - length) / release);
  return 1.0;
}

void Hit(std::vector<float>& out, int rate, size_t at, Instrument instrument, Noise& noise) {
  switch (instrument) {
    case Instrument::Kick: {
      double phase = 0.0;
      Add(out, rate, at, 0.35, [&](double t) {
        // The pitch falls from 140 Hz towards 45 Hz, about 80 Hz after 30 ms. Summing the phase
        // sample by sample keeps the sweep smooth; multiplying the current pitch by t would bend
        // it wrongly.
        phase += kTau * (45.0 + 95.0 * std::exp(-t / 0.03)) / rate;
        return 0.9 * std::sin(phase) * std::exp(-t / 0.12);
      });
      break;
    }
    case Instrument::Snare:
      Add(out, rate, at, 0.25, [&](double t) {
        return 0.35 * noise.Next() * std::exp(-t / 0.06) + 0.3 * std::sin(kTau * 185.0 * t) * std::exp(-t / 0.04);
      });
      break;
    case Instrument::Hat: {
      // Lives outside the voice so that each sample can see the one before it; every hit starts
      // again from zero.
      float previous = 0.0f;
      Add(out, rate, at, 0.06, [&](double t) {
        const float n = noise.Next();
        const float high = n - previous;  // a first difference keeps only the hiss
        previous = n;
        return 0.12 * high * std::exp(-t / 0.015);
      });
      break;
    }
    case Instrument::Clap:
      Add(out, rate, at, 0.2, [&](double t) {
        // Three bursts in the first 30 ms, each loud for 4 ms and at 0.3 for the other 6, then a
        // tail that decays from full level.
        const double bursts = t < 0.03 ? (std::fmod(t, 0.01) < 0.004 ? 1.0 : 0.3) : std::exp(-(t - 0.03) / 0.05);
        return 0.35 * noise.Next() * bursts;
      });
      break;
    default:
      break;
  }
}

void Note(std::vector<float>& out, int rate, size_t at, Instrument instrument, double frequency, double length) {
  switch (instrument) {
    case Instrument::Bass:
      Add(out, rate, at, length + 0.03, [&](double t) {
        double v = 0.0;
        for (int k = 1; k <= 6; ++k) v += std::sin(kTau * frequency * k * t) / k;  // a soft saw
        return 0.22 * v * Envelope(t, length, 0.005, 0.03) * (0.7 + 0.3 * std::exp(-t / 0.2));
      });
      break;
    case Instrument::Lead:
      Add(out, rate, at, length + 0.05, [&](double t) {
        const double f = frequency * (1.0 + 0.004 * std::sin(kTau * 5.5 * t));  // a little vibrato
        double v = 0.0;
        for (int k = 1; k <= 7; k += 2) v += std::sin(kTau * f * k * t) / k;  // a soft square
        return 0.14 * v * Envelope(t, length, 0.01, 0.05) * (0.6 + 0.4 * std::exp(-t / 0.15));
      });
      break;
    case Instrument::Pad:
      Add(out, rate, at, length + 0.3, [&](double t) {
        // The upper partial is slightly sharp of the octave: for 220 Hz it lies at 441.32 Hz, not
        // 440, so the two drift against each other and the tone keeps moving.
        const double v = std::sin(kTau * frequency * t) + 0.5 * std::sin(kTau * frequency * 1.003 * 2.0 * t);
        return 0.07 * v * Envelope(t, length, 0.15, 0.3);
      });
      break;
    default:
      break;
  }
}

}  // namespace

std::vector<float> RenderSong(const SongScore& score) {
  const int rate = score.sampleRate;
  const std::vector<SongScore::Bar> timeline = score.Timeline();
  const double length =
      timeline.empty() ? 0.0 : timeline.back().start + timeline.back().stepSeconds * score.stepsPerBar;
  // The extra half second leaves room for sounds begun near the end to die away. An empty timeline
  // gives just that half second of silence.
  const auto total = static_cast<size_t>(std::ceil((length + 0.5) * rate));
  std::vector<float> out(total, 0.0f);
  Noise noise;

  for (const SongScore::Bar& bar : timeline) {
    for (const auto& patternName : bar.section->patterns) {
      const Pattern& pattern = score.patterns.at(patternName);
      // A pattern must hold at least one full bar, because the bar index is taken modulo this
      // count. With 16 steps a bar and a pattern of 32, index 5 picks the second bar, starting at
      // step 16.
      const size_t patternBars = pattern.steps.size() / static_cast<size_t>(score.stepsPerBar);
      const size_t first = (static_cast<size_t>(bar.index) % patternBars) * static_cast<size_t>(score.stepsPerBar);
      for (size_t s = 0; s < static_cast<size_t>(score.stepsPerBar); ++s) {
        const Step& st = pattern.steps[first + s];
        if (!st.starts) continue;
        // Each time is worked out from the bar's start, so rounding to frames does not build up. A
        // bar at 2 s with steps of 0.125 s puts step 3 at 2.375 s.
        const double seconds = bar.start + static_cast<double>(s) * bar.stepSeconds;
        const auto at = static_cast<size_t>(std::llround(seconds * rate));
        if (st.frequency > 0.0)
          Note(out, rate, at, pattern.instrument, st.frequency, st.length * bar.stepSeconds);
        else
          Hit(out, rate, at, pattern.instrument, noise);
      }
    }
  }

  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  // One factor for all samples keeps the balance between instruments: a peak of 1.8 halves
  // everything, and a quiet mix is raised. Silence is left alone, as there is no peak to divide
  // by.
  if (peak > 0.0f)
    for (float& v : out) v *= 0.9f / peak;
  return out;
}

}  // namespace vx::songs
