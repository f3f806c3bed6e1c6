// Which stretch of the song the timeline shows and where its playhead
// stands: scrolled and zoomed about a moment, kept inside the song.
#pragma once

namespace vx::editor {

struct TimelineView {
  static constexpr double kNarrowestSeconds = 0.25;  // a quarter second across the panel
  static constexpr double kWidestSeconds = 600;

  double start = 0;        // the moment at the panel's left edge
  double span = 16;        // seconds across the panel
  double playhead = 0;     // seconds into the song
  double songSeconds = 0;  // the song's length; 0: none

  // Scales the span by `factor` (below 1 zooms in), keeping `anchor` where it is on the panel.
  void Zoom(double factor, double anchor);
  // Moves the shown stretch by `seconds`.
  void Scroll(double seconds);
  // The moment at `x` of a panel `width` wide, and back.
  double SecondsAt(float x, float width) const { return start + static_cast<double>(x / width) * span; }
  float XAt(double seconds, float width) const { return static_cast<float>((seconds - start) / span) * width; }
  // Puts the playhead at `seconds` (kept in the song), scrolling it into view.
  void Seek(double seconds);

 private:
  void Clamp();
};

}  // namespace vx::editor
