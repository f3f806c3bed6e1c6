#include "editor/timeline/GhostPath.h"

#include <algorithm>

namespace vx::editor {

size_t GhostPath::FrameAt(double seconds) const {
  if (songTimes.empty()) return 0;
  // Song times only grow while the run goes (a revival is no part of an autoplay).
  const auto after = std::upper_bound(songTimes.begin(), songTimes.end(), seconds);
  return after == songTimes.begin() ? 0 : static_cast<size_t>(after - songTimes.begin()) - 1;
}

Vec3 GhostPath::At(double seconds) const {
  if (positions.empty()) return Vec3(0.0f);
  const size_t f = FrameAt(seconds);
  if (f + 1 >= positions.size() || songTimes[f + 1] <= songTimes[f]) return positions[f];
  const double along = std::clamp((seconds - songTimes[f]) / (songTimes[f + 1] - songTimes[f]), 0.0, 1.0);
  return positions[f] + (positions[f + 1] - positions[f]) * static_cast<float>(along);
}

}  // namespace vx::editor
