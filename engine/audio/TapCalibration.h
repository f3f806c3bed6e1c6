// Latency calibration: a click track plays, the player taps along, and the
// median offset between the taps and the beats becomes the audio offset
// (AudioOffset) that the window's clock steers game time by. One measure for
// every place that calibrates: `vornex calibrate`'s window and the game's
// settings screen hand it their taps, timed in the click track's own time.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// Each tap's offset from the beat nearest it (beats at firstBeat + k * period,
// k >= 0), and their median: how much later the player taps than the beat is
// played. Taps more than half a period before the first beat are left out.
// None when fewer than `minimumTaps` remain.
std::optional<double> MedianTapOffset(const std::vector<double>& taps, double firstBeat, double period,
                                      size_t minimumTaps = 8);

// A click track: `beats` short clicks `period` seconds apart, the first at
// `firstBeat`, every fourth one higher, at `sampleRate` (mono).
ClipSamples ClickTrack(int beats, double period, double firstBeat, int sampleRate = 44100);

// The taps of one calibration and what they measure.
class TapCalibration {
 public:
  struct Plan {
    int taps = 16;  // beats the player taps along to, after a bar of count-in
    double bpm = 100.0;
  };
  static constexpr int kCountIn = 4;
  static constexpr double kFirstClick = 1.0;  // seconds of silence before the count-in
  // Taps whose offsets spread further than this around their median (the
  // median of their distances from it) follow no beat: there is nothing to measure.
  static constexpr double kMaxSpread = 0.075;

  // What a calibration came to: an offset, or why there is none.
  struct Result {
    enum class Refusal { None, TooFewTaps, Scattered, OffTheBeat };
    std::optional<double> offset;  // seconds; set exactly when refusal is None
    Refusal refusal = Refusal::None;
    size_t counted = 0;   // taps that met a beat
    size_t needed = 0;    // taps it takes to measure
    double spread = 0.0;  // seconds (the median distance from the median)
  };

  // The texts shown, written in English and translated by the language tables.
  static constexpr const char* kListen = "Listen to the clicks, then tap along (space, click or touch)";
  static constexpr const char* kTapAlong = "Tap along with the clicks: {} of {}";
  static constexpr const char* kMeasured = "Audio offset: {:.1f} ms";
  static constexpr const char* kTooFewTaps = "Too few taps to measure: {} of at least {}. Try again.";
  static constexpr const char* kScattered = "The taps were too scattered to measure (±{:.0f} ms). Try again.";
  static constexpr const char* kOffTheBeat = "The taps did not follow the beat. Try again.";
  static constexpr const char* kNotKept = "The offset could not be kept.";

  explicit TapCalibration(Plan plan);

  const Plan& GetPlan() const { return plan_; }
  double Period() const { return period_; }
  double FirstCountedBeat() const { return kFirstClick + kCountIn * period_; }
  ClipSamples Clicks(int sampleRate = 44100) const;

  // The count-in plays until half a beat before the first counted one; taps before that are not taken.
  bool CountingIn(double trackTime) const { return trackTime < FirstCountedBeat() - period_ / 2; }
  // A tap at `trackTime` of the click track. False (not taken) during the count-in.
  bool Tap(double trackTime);
  int Tapped() const { return static_cast<int>(taps_.size()); }
  bool Enough() const { return Tapped() >= plan_.taps; }

  Result Measure() const;

  // What the player is told while tapping, in `language` (anything with
  // Shown and Format, as vx::Language has).
  template <class Texts>
  std::string Prompt(const Texts& language, double trackTime) const {
    return CountingIn(trackTime) ? language.Shown(kListen) : language.Format(kTapAlong, Tapped(), plan_.taps);
  }
  // And what the taps came to.
  template <class Texts>
  static std::string Explain(const Texts& language, const Result& result) {
    switch (result.refusal) {
      case Result::Refusal::None:
        return language.Format(kMeasured, *result.offset * 1000.0);
      case Result::Refusal::TooFewTaps:
        return language.Format(kTooFewTaps, result.counted, result.needed);
      case Result::Refusal::Scattered:
        return language.Format(kScattered, result.spread * 1000.0);
      case Result::Refusal::OffTheBeat:
        break;
    }
    return language.Shown(kOffTheBeat);
  }

 private:
  Plan plan_;
  double period_;
  std::vector<double> taps_;
};

}  // namespace vx
