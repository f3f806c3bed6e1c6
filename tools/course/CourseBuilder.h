// The course builder: from what a song sounds like (SongAnalysis) to a level
// scene that plays with it. PlanCourse decides where things happen in song
// time and space; LevelScene writes the plan out as a scene file, with the
// screens, templates and materials every level shares (LevelKit.json).
// Both are pure functions of their inputs: the same song and options give
// the same plan and the same file, byte for byte.
#pragma once

#include "engine/core/StepClock.h"

#include "SongAnalysis.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::course {

enum class Style {
  Stairs,   // the line turns between +x and +z all the way
  Winding,  // each section change swaps the second heading between +z and -z
};

// The world a level is dressed as, from the scenery kit (content/scenery):
// its pieces beside the path, its sky, fog, floor and wall colours. None
// leaves the level bare, as it always was.
enum class Theme {
  None,
  Morning,   // a landscape at dawn: hills, trees, houses, clouds
  Lanterns,  // a festival at night: paper lanterns, posts, arches, roofs
  Machine,   // the inside of an engine: gears, pistons, pipes, cranes, chimneys
};

struct CourseOptions {
  double density = 1.5;  // turns per bar (four beats) on average, 0.25 to 4
  uint64_t seed = 1;     // which beats turn, and the palette
  Style style = Style::Stairs;
  bool rush = true;             // the loudest section runs a quarter faster
  bool teleport = false;        // the middle jump ends on a course floating above: the rest of the level
  std::string clip;             // the song as the scene names it: a path inside the content folder
  std::string name = "新关卡";  // level name on the result screen
  int recordId = 100;           // key prefix of the level's progress records
  Theme theme = Theme::None;    // the scenery the level is dressed with
};

using Vec3 = std::array<double, 3>;

// One straight piece of the path, from a turn (or the start) to the next.
struct Leg {
  double fromSeconds = 0, toSeconds = 0;  // song time at its ends
  Vec3 from{}, to{};                      // line centre at its ends
  Vec3 heading{};                         // unit direction of travel
  double yaw = 90;                        // the heading as Euler y, degrees
};

struct Jump {
  double seconds = 0;      // song time of the take-off
  Vec3 at{};               // line centre at take-off
  double landSeconds = 0;  // song time it is back on the floor
};

struct CoursePlan {
  std::vector<double> turns;  // song times of the turns (each on a beat)
  // turns.size() + 1 legs; the last runs through the finish. A leg ends where
  // the line really is as it turns: where the last step before the turn's
  // frame left it, which is a step's song time at most before the beat.
  std::vector<Leg> legs;
  std::vector<Jump> jumps;               // gaps jumped on strong onsets
  std::vector<double> diamonds;          // ten song times
  std::vector<double> crowns;            // three song times
  std::vector<double> sections;          // song times of scenery changes
  double rushFrom = -1, rushUntil = -1;  // song times of the faster stretch (none when negative), on steps
  double teleportSeconds = -1;           // song time of the teleport in a jump's gap (none when negative), on a step
  Vec3 teleportOffset{};                 // where the course goes on from there, relative to where it was
  double finishSeconds = 0;              // song time the line enters the win zone
  double seconds = 0;                    // song length
  std::vector<double> beats;             // the song's beats, for scenery that moves with them
  double beatSeconds = 0.5;              // one beat at the song's tempo (60 / BPM); 0.5 when none was found
};

// The game moves the line once a step of its fixed clock, whatever the
// display's frame rate (how far each time: game/Basic/LineMotion.h), and
// meets a trigger in the physics step of the step after the move that brought
// the line to it.
inline constexpr double kStepsPerSecond = vx::StepClock::kStepsPerSecond;

CoursePlan PlanCourse(const SongAnalysis& song, const CourseOptions& options);

// Where the line is at song time t (on the floor; jumps only lift it). At the
// teleport itself, where it is before it.
Vec3 PositionAt(const CoursePlan& plan, double seconds);
// The line's speed factor at song time t.
double SpeedAt(const CoursePlan& plan, double seconds);
// The leg the line is on at song time t, and a point a fixed distance after
// where it is then, along that leg.
const Leg& LegAt(const CoursePlan& plan, double seconds);
Vec3 Along(const CoursePlan& plan, double seconds, double extra);

// The camera rig's setting: the follower's pitch and yaw (degrees) and the
// camera's distance behind the line.
struct RigView {
  double pitch = 45, yaw = 45;
  int distance = 25;
};
// The rig as the level opens, and as the camera trigger of the section change
// `section` (from 0) sets it.
RigView OpeningRig();
RigView SectionRig(size_t section, const CourseOptions& options);

nlohmann::ordered_json LevelScene(const CoursePlan& plan, const CourseOptions& options);

// The text of the scene file: JSON, one entry per line where that reads well.
std::string SceneText(const nlohmann::ordered_json& scene);

}  // namespace vx::course
