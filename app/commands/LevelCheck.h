// The lint of `vornex check`: faults of a loaded level that would spoil play,
// found by looking at the world before its first frame (docs/first-level.md
// says what each means and how to mend it).
#pragma once

#include <string>
#include <vector>

namespace vx {
class World;
}

namespace vx::app {

struct LevelFinding {
  bool fault = true;  // false: a note, which does not fail the check
  std::string text;
};

struct LevelLint {
  bool isLevel = false;      // the scene has a MainLine; anything else (a menu) is only loaded
  size_t guideMarkers = 0;   // GuideTap objects in the scene (not templates)
  double songSeconds = 0.0;  // the line's song, 0 without one
  std::vector<LevelFinding> findings;
};

// Checks the line (a rigid body and a solid collider), every "Wall" (a solid
// collider), a "Wall" below the whole course to end a fall, the line's song
// (read, not of length 0), every mesh the scene loads from a file (read,
// not the placeholder a missing file gives) and every component that acts on trigger entries
// (a trigger volume beside it). Objects and templates alike.
LevelLint LintLevel(const World& world);

}  // namespace vx::app
