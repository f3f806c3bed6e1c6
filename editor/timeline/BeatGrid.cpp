/*
 * Converts between song seconds and fractional beat positions by linear interpolation over the
 * beat times; snapping rounds in beats, then converts back.
 */
#include "editor/timeline/BeatGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vx::editor {

BeatGrid::BeatGrid(std::vector<double> beats, std::vector<double> sections)
    : beats_(std::move(beats)), sections_(std::move(sections)) {
  if (beats_.size() < 2) beats_.clear();
}

double BeatGrid::BeatAt(double seconds) const {
  if (Empty()) return 0;
  // The interval the moment falls in; the first or last one goes on outside the beats.
  const auto after = std::upper_bound(beats_.begin(), beats_.end(), seconds);
  // Beats at 1, 2 and 4 s: 3 s finds index 2, so i is 1 and the result 1.5. The clamp keeps i + 1
  // a valid index.
  const size_t i = std::clamp<size_t>(static_cast<size_t>(after - beats_.begin()), 1, beats_.size() - 1) - 1;
  return static_cast<double>(i) + (seconds - beats_[i]) / (beats_[i + 1] - beats_[i]);
}

double BeatGrid::SecondsAt(double beat) const {
  if (Empty()) return 0;
  // Clamped before the cast, so a negative beat never reaches size_t.
  const double last = static_cast<double>(beats_.size() - 2);
  const double i = std::clamp(std::floor(beat), 0.0, last);
  const auto at = static_cast<size_t>(i);
  return beats_[at] + (beat - i) * (beats_[at + 1] - beats_[at]);
}

double BeatGrid::Snap(double seconds, int division) const {
  if (Empty() || division < 1) return seconds;
  const double steps = std::round(BeatAt(seconds) * division);
  return SecondsAt(steps / division);
}

}  // namespace vx::editor
