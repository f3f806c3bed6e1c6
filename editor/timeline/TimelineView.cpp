#include "editor/timeline/TimelineView.h"

#include <algorithm>

namespace vx::editor {

void TimelineView::Clamp() {
  span = std::clamp(span, kNarrowestSeconds, kWidestSeconds);
  // Half a panel of room before the start and past the end, so the first and
  // last beats can be centred; no more than half the song when the whole song is in view.
  start = std::clamp(start, -std::min(span, songSeconds) / 2, std::max(0.0, songSeconds - span / 2));
}

void TimelineView::Zoom(double factor, double anchor) {
  const double along = span > 0 ? (anchor - start) / span : 0;
  span = std::clamp(span * factor, kNarrowestSeconds, kWidestSeconds);
  start = anchor - along * span;
  Clamp();
}

void TimelineView::Scroll(double seconds) {
  start += seconds;
  Clamp();
}

void TimelineView::Seek(double seconds) {
  playhead = std::clamp(seconds, 0.0, std::max(0.0, songSeconds));
  if (playhead < start || playhead > start + span) start = playhead - span / 4;
  Clamp();
}

}  // namespace vx::editor
