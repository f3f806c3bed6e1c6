// The song's beats as the timeline counts them: the course builder's beat
// times (docs/course-builder.md), numbered from 0, four to a bar from the
// first, with the builder's section changes. Between two beats time runs
// evenly, so a tempo that moves is followed beat by beat; before the first
// and after the last beat the nearest interval goes on.
#pragma once

#include <cstddef>
#include <vector>

namespace vx::editor {

class BeatGrid {
 public:
  static constexpr int kBeatsPerBar = 4;

  BeatGrid() = default;
  // `beats` ascending, at least two; fewer make a grid with no beats.
  BeatGrid(std::vector<double> beats, std::vector<double> sections);

  bool Empty() const { return beats_.size() < 2; }
  const std::vector<double>& Beats() const { return beats_; }
  const std::vector<double>& Sections() const { return sections_; }
  static bool IsDownbeat(size_t beat) { return beat % kBeatsPerBar == 0; }

  // The beat position of a moment: 3.5 is halfway from beat 3 to beat 4.
  double BeatAt(double seconds) const;
  // The moment of a beat position; the inverse of BeatAt.
  double SecondsAt(double beat) const;
  // The moment nearest `seconds` on the grid of 1/`division` beats (1, 2, 3, 4: whole, halves, thirds, quarters).
  double Snap(double seconds, int division) const;

 private:
  std::vector<double> beats_;
  std::vector<double> sections_;
};

}  // namespace vx::editor
