// Where the line goes when the level plays itself: its position after every
// frame of a headless autoplay run, with the song's time at each, and how the
// run ended. The editor draws it as a ghost line and puts the timeline's
// playhead on it.
#pragma once

#include "engine/math/Vector.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx::editor {

struct GhostPath {
  static constexpr int kFps = 60;  // the runner's headless frame rate, which the ghost is run at
  enum class End { Won, Lost, Stopped, OutOfTime };

  std::vector<Vec3> positions;    // the line's, after each frame from the first
  std::vector<double> songTimes;  // the song's position after each frame (0 until the run starts)
  End end = End::OutOfTime;
  size_t endFrame = 0;    // the frame the run ended in (won, lost, stopped)
  std::string reason;     // how it ended, for the viewport: "hit a wall at 12.40 s"
  double runSeconds = 0;  // what the simulation took

  bool Empty() const { return positions.empty(); }
  // The line's position at song time `seconds`: between the frames around it;
  // before the run the start, after its end the last place.
  Vec3 At(double seconds) const;
  // The frame at song time `seconds` (the last one at or before it).
  size_t FrameAt(double seconds) const;
  // The line's heading on the ground at song time `seconds`, as a turn about
  // the vertical in degrees (0: towards +z, 90: towards +x), from its step in
  // that frame; standing (before the start), the step it next makes. None for
  // a line that never moves on the ground.
  std::optional<float> HeadingAt(double seconds) const;
};

// The frames in which the line's heading on the ground changed: where it
// turned (a teleport's leap and a standing line are no turn).
std::vector<size_t> TurnFrames(const GhostPath& path);

// Plays a scene's text headless in autoplay and records its line's path;
// throws std::runtime_error with the reason when the scene cannot run.
using GhostSimulation = std::function<GhostPath(const std::string& sceneText)>;

}  // namespace vx::editor
