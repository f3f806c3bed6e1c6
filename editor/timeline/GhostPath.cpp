#include "editor/timeline/GhostPath.h"

#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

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

std::optional<float> GhostPath::HeadingAt(double seconds) const {
  for (size_t f = FrameAt(seconds); f + 1 < positions.size(); ++f) {
    const Vec3 d = positions[f + 1] - positions[f];
    // A frame's step is well under a unit; more is a teleport's leap, which has no heading.
    if (const float step = glm::length(glm::vec2(d.x, d.z)); step > 1e-4f && step < 1.0f)
      return WrapDegrees(glm::degrees(std::atan2(d.x, d.z)));
  }
  return std::nullopt;
}

std::vector<size_t> TurnFrames(const GhostPath& path) {
  std::vector<size_t> turns;
  const auto ground = [&](size_t f) {
    const Vec3 d = path.positions[f] - path.positions[f - 1];
    return glm::vec2(d.x, d.z);
  };
  for (size_t f = 2; f < path.positions.size(); ++f) {
    const glm::vec2 before = ground(f - 1), after = ground(f);
    // A frame's step is well under a unit; more is a leap.
    const auto step = [](const glm::vec2& d) { return glm::length(d) > 1e-3f && glm::length(d) < 1.0f; };
    if (step(before) && step(after) && glm::dot(glm::normalize(before), glm::normalize(after)) < 0.5f)
      turns.push_back(f);
  }
  return turns;
}

}  // namespace vx::editor
