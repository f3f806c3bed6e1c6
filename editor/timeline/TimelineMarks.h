// The timed things of a level: every trigger volume of the edited scene the
// ghost run's line passes through (guide markers, path triggers, diamonds,
// crowns, changers and animations set going by the line, the finish), at the
// moment it reaches it; and a turn that comes off the beat, flagged.
#pragma once

#include "editor/timeline/BeatGrid.h"
#include "editor/timeline/GhostPath.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vx::editor {

class LiveScene;

struct TimelineMark {
  nlohmann::json id;     // the object's id in the document
  std::string name;      // the object's name
  std::string kind;      // the component that answers the line: GuideTap, Diamond, SpeedChanger, ...
  size_t frame = 0;      // the ghost run's frame in which the line reaches it
  double seconds = 0;    // the song's time as that frame begins
  bool turn = false;     // the line turns there (a turning trigger the line passed without turning: false)
  double offBeat = 0;    // a turn: seconds from the nearest beat (late is positive)
  bool flagged = false;  // a turn further off the beat than the tolerance
};

// Turns further off the beat than this are flagged.
inline constexpr double kOffBeatTolerance = 0.030;

// The marks of the scene as `scene` built it, on `path`, in time order.
// Objects the line never reaches have none.
std::vector<TimelineMark> FindMarks(const LiveScene& scene, const GhostPath& path, const BeatGrid& grid,
                                    double tolerance = kOffBeatTolerance);

}  // namespace vx::editor
