#include "CourseBuilder.h"

#include "CourseDressing.h"
#include "SceneJson.h"
#include "SplitMix.h"

#include "game/Basic/LineMotion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace vx::course {

extern const char* const kLevelKit;  // LevelKit.json, embedded by the build

namespace {

using VornexTemplate::Basic::LineMotion::kDefaultSpeed;
using VornexTemplate::Basic::LineMotion::kGravity;
using VornexTemplate::Basic::LineMotion::kJumpPower;
using VornexTemplate::Basic::LineMotion::kUnitsPerSpeed;

constexpr double kAirSeconds = 2.0 * kJumpPower / kGravity;
constexpr double kRushFactor = 1.25;
constexpr double kWinWait = 1.0;  // the gate's WinWaitTime
// Faster than the follower's default 1.2, which trails a line doing 12 units
// a second by ten units and puts it at the screen's top edge.
constexpr double kFollowSpeed = 2.0;

struct Window {
  double from, to;
  bool Holds(double t) const { return t >= from && t <= to; }
};

bool InAny(const std::vector<Window>& windows, double t) {
  return std::any_of(windows.begin(), windows.end(), [&](const Window& w) { return w.Holds(t); });
}

double NearestDistance(const std::vector<double>& times, double t) {
  double best = 1e9;
  for (double x : times) best = std::min(best, std::abs(x - t));
  return best;
}

Vec3 HeadingOf(double yaw) {
  const double r = yaw * 3.14159265358979323846 / 180.0;
  return {std::round(std::sin(r)), 0.0, std::round(std::cos(r))};
}

// Distance along the path at song time t, with the faster stretch.
double DistanceAt(const CoursePlan& plan, double t) {
  const double base = kDefaultSpeed * kUnitsPerSpeed;
  if (plan.rushFrom < 0 || t <= plan.rushFrom) return base * t;
  const double rushed = std::min(t, plan.rushUntil) - plan.rushFrom;
  const double after = std::max(0.0, t - plan.rushUntil);
  return base * (plan.rushFrom + kRushFactor * rushed + after);
}

// The song time of the step nearest t: after n steps of the run the line
// stands where the path is at n / 60 s.
double OnStep(double t) { return std::round(t * kStepsPerSecond) / kStepsPerSecond; }

// The song time the line stands at a turn on the beat t: the turn comes in the
// frame nearest the beat, in its physics step, before that frame's move.
double TurnStep(double t) { return OnStep(t) - 1.0 / kStepsPerSecond; }

// How far the line moves in the step that ends at song time t.
double StepTravel(const CoursePlan& plan, double t) {
  return SpeedAt(plan, t - 0.5 / kStepsPerSecond) * kUnitsPerSpeed / kStepsPerSecond;
}

// How far off the beat a player's tap may come, early or late, and still win.
// Either way round: a late turn leaves the line that much early for every
// later turn on the next heading, however well those are timed.
constexpr double kTapSlack = 0.070;
// What the line's centre keeps over the floor's edge, and its front short of a wall.
constexpr double kFloorMargin = 0.1;

// How far from its corner a turn may be made: the line's travel, at the
// level's fastest, in the tap's slack and the step it falls in (the turn
// waits for the step that holds the tap).
double TurnReach(const CoursePlan& plan) {
  const double fastest = plan.rushFrom >= 0 ? kDefaultSpeed * kRushFactor : kDefaultSpeed;
  return fastest * kUnitsPerSpeed * (kTapSlack + 1.0 / kStepsPerSecond);
}

// The floor's width: the line's centre stays over it whichever way a turn
// within the reach leaves it off the middle of the next leg.
double FloorWidth(const CoursePlan& plan) { return 2 * (TurnReach(plan) + kFloorMargin); }

// Half the length of the line's head and of a corner wall (unit cubes).
constexpr double kHalfCube = 0.5;

// Moves t later in small steps until `clear` holds (at most two seconds).
template <class Test>
double Clear(double t, Test clear) {
  for (int i = 0; i < 40 && !clear(t); ++i) t += 0.05;
  return t;
}

}  // namespace

double SpeedAt(const CoursePlan& plan, double seconds) {
  return plan.rushFrom >= 0 && seconds >= plan.rushFrom && seconds < plan.rushUntil ? kDefaultSpeed * kRushFactor
                                                                                    : kDefaultSpeed;
}

// A point a fixed distance after song time t, on the leg of t.
Vec3 Along(const CoursePlan& plan, double seconds, double extra) {
  Vec3 p = PositionAt(plan, seconds);
  for (const Leg& leg : plan.legs)
    if (seconds >= leg.fromSeconds && seconds <= leg.toSeconds) {
      for (int k = 0; k < 3; ++k) p[k] += leg.heading[k] * extra;
      break;
    }
  return p;
}

const Leg& LegAt(const CoursePlan& plan, double seconds) {
  for (const Leg& leg : plan.legs)
    if (seconds >= leg.fromSeconds && seconds <= leg.toSeconds) return leg;
  return plan.legs.back();
}

Vec3 PositionAt(const CoursePlan& plan, double seconds) {
  const Leg& leg = LegAt(plan, seconds);
  const double along = DistanceAt(plan, seconds) - DistanceAt(plan, leg.fromSeconds);
  Vec3 p = leg.from;
  for (int k = 0; k < 3; ++k) p[k] += leg.heading[k] * along;
  // Legs that begin after the teleport carry its offset already.
  if (plan.teleportSeconds >= 0 && leg.fromSeconds < plan.teleportSeconds && seconds > plan.teleportSeconds)
    for (int k = 0; k < 3; ++k) p[k] += plan.teleportOffset[k];
  return p;
}

namespace {

// Section changes that leave room for the scenery before the last turn.
void PlanSections(CoursePlan& plan, const SongAnalysis& song, double lastTurn) {
  for (double s : song.sections)
    if (s > 3.0 && s < lastTurn - 1.0) plan.sections.push_back(s);
}

// The faster stretch: the busiest section (most onset strength per second)
// of at least eight seconds, not the first.
void PlanRush(CoursePlan& plan, const SongAnalysis& song, double lastTurn) {
  std::vector<double> edges = {0.0};
  edges.insert(edges.end(), plan.sections.begin(), plan.sections.end());
  edges.push_back(lastTurn);
  double best = 0;
  for (size_t i = 1; i + 1 < edges.size(); ++i) {
    const double from = edges[i], to = edges[i + 1];
    if (to - from < 8.0) continue;
    double sum = 0;
    for (const Onset& o : song.onsets)
      if (o.seconds >= from && o.seconds < to) sum += o.strength;
    if (sum / (to - from) > best) {
      best = sum / (to - from);
      plan.rushFrom = from;
      plan.rushUntil = to;
    }
  }
  // The speed changes between two steps, as the line meets its volume.
  if (plan.rushFrom >= 0) {
    plan.rushFrom = OnStep(plan.rushFrom);
    plan.rushUntil = OnStep(plan.rushUntil);
  }
}

// Where a trigger must be met on a straight piece: section changes (the
// winding style's new headings) and the speed changes. The jumps join later.
std::vector<Window> TriggerWindows(const CoursePlan& plan) {
  std::vector<Window> blocked;
  for (double s : plan.sections) blocked.push_back({s - 0.3, s + 0.4});
  if (plan.rushFrom >= 0) {
    blocked.push_back({plan.rushFrom - 0.3, plan.rushFrom + 0.4});
    blocked.push_back({plan.rushUntil - 0.3, plan.rushUntil + 0.4});
  }
  return blocked;
}

// Jumps on the strongest onsets, one in ten seconds at most, away from the
// other triggers.
void PlanJumps(CoursePlan& plan, const SongAnalysis& song, double lastTurn, const std::vector<Window>& blocked) {
  double lastJump = -100;
  for (const Onset& o : song.onsets) {
    if (o.strength < 0.75 || o.seconds < 5.0 || o.seconds + kAirSeconds > lastTurn - 1.0) continue;
    if (o.seconds - lastJump < 10.0 || InAny(blocked, o.seconds) || InAny(blocked, o.seconds + kAirSeconds)) continue;
    if (NearestDistance(plan.sections, o.seconds) < 1.5) continue;
    plan.jumps.push_back({o.seconds, {}, o.seconds + kAirSeconds});
    lastJump = o.seconds;
  }
}

// Turns on beats: each heard beat after the shortest gap turns with a chance
// that gives `density` turns a bar; a long straight is cut at eight beats.
// With a turn allowed from the g-th beat after the last one on, each then
// turning with chance p, turns come every (g - 1) + 1/p beats on average.
void PlanTurns(CoursePlan& plan, const SongAnalysis& song, const CourseOptions& options, double lastTurn,
               const std::vector<Window>& blocked) {
  const double beat = song.tempo > 0 ? 60.0 / song.tempo : 0.5;
  Random random(options.seed * 0x2545F4914F6CDD1Dull + 0x1234567ull);
  const double rate = std::clamp(options.density, 0.25, 4.0) / 4.0;
  const int gapBeats = options.density > 2.0 ? 1 : 2;
  const double chance = std::clamp(1.0 / (1.0 / rate - gapBeats + 1), 0.0, 1.0);
  const double shortest = std::max(0.34, beat * (gapBeats - 0.01));
  double previous = 0;
  for (size_t i = 0; i < song.beats.size(); ++i) {
    const double b = song.beats[i];
    // Only beats that an onset marks: where the tempo moves, the tracker
    // guesses a few, and a turn should come on a beat one can hear.
    if (b < 1.0 || b > lastTurn || !song.heard[i]) continue;
    const double gap = b - previous;
    const bool roll = random.Uniform() < chance;
    if (gap < shortest || InAny(blocked, b)) continue;
    if (roll || gap >= 8 * beat - 1e-6) {
      plan.turns.push_back(b);
      previous = b;
    }
  }
}

// The legs, turning as the line does: the first heading unless it already
// holds it, then the second; the winding style swaps the pair at sections.
// Each corner is where the line stands in the physics step of the frame
// nearest its beat, so every turn comes within half a frame of its beat and
// the next leg starts from where the line really is: no offset carries on.
void PlanLegs(CoursePlan& plan, const CourseOptions& options) {
  double first = 90, second = 0, forward = 90;
  Vec3 at = {0, 1, 0};
  double legStart = 0;
  size_t nextSection = 0;
  const double end = plan.finishSeconds + 2.2 * kWinWait;
  for (size_t i = 0; i <= plan.turns.size(); ++i) {
    const double t = i < plan.turns.size() ? TurnStep(plan.turns[i]) : end;
    Leg leg;
    leg.fromSeconds = legStart;
    leg.toSeconds = t;
    leg.from = at;
    leg.yaw = forward;
    leg.heading = HeadingOf(forward);
    const double length = DistanceAt(plan, t) - DistanceAt(plan, legStart);
    for (int k = 0; k < 3; ++k) leg.to[k] = at[k] + leg.heading[k] * length;
    plan.legs.push_back(leg);
    at = leg.to;
    legStart = t;
    while (nextSection < plan.sections.size() && plan.sections[nextSection] < t) {
      if (options.style == Style::Winding) second = (nextSection % 2 == 0) ? 180 : 0;
      ++nextSection;
    }
    forward = std::abs(forward - first) < 1e-9 ? second : first;
  }
}

// The teleport, at the top of the middle jump's flight: the legs from there
// on lie on the course above.
void PlanTeleport(CoursePlan& plan) {
  const Jump& middle = plan.jumps[plan.jumps.size() / 2];
  plan.teleportSeconds = OnStep(middle.seconds + kAirSeconds / 2);
  plan.teleportOffset = {0, 8, 0};
  for (Leg& leg : plan.legs) {
    if (leg.fromSeconds >= plan.teleportSeconds)
      for (int k = 0; k < 3; ++k) leg.from[k] += plan.teleportOffset[k];
    if (leg.toSeconds >= plan.teleportSeconds)
      for (int k = 0; k < 3; ++k) leg.to[k] += plan.teleportOffset[k];
  }
}

// Ten diamonds and three crowns spread over the song, on the floor, clear
// of corners and jumps.
void PlanPickups(CoursePlan& plan) {
  std::vector<Window> air;
  for (const Jump& j : plan.jumps) air.push_back({j.seconds - 0.25, j.landSeconds + 0.25});
  auto clear = [&](double t) { return NearestDistance(plan.turns, t) > 0.3 && !InAny(air, t); };
  for (int k = 0; k < 10; ++k) plan.diamonds.push_back(Clear(plan.finishSeconds * (k + 0.6) / 10.6, clear));
  for (int k = 1; k <= 3; ++k)
    plan.crowns.push_back(Clear(plan.finishSeconds * k / 4.0 + 0.15,
                                [&](double t) { return clear(t) && NearestDistance(plan.diamonds, t) > 0.4; }));
}

}  // namespace

CoursePlan PlanCourse(const SongAnalysis& song, const CourseOptions& options) {
  CoursePlan plan;
  plan.seconds = song.seconds;
  // The win comes a gate's wait after the win zone: at the song's last second.
  plan.finishSeconds = song.seconds - 1.0 - kWinWait;
  const double lastTurn = plan.finishSeconds - 2.5;

  PlanSections(plan, song, lastTurn);
  if (options.rush) PlanRush(plan, song, lastTurn);
  // Turns keep clear of the moments where a trigger must be met on a
  // straight piece: the sections, the speed changes and the jumps.
  std::vector<Window> blocked = TriggerWindows(plan);
  PlanJumps(plan, song, lastTurn, blocked);
  for (const Jump& j : plan.jumps) blocked.push_back({j.seconds - 0.35, j.landSeconds + 0.35});
  PlanTurns(plan, song, options, lastTurn, blocked);
  PlanLegs(plan, options);
  if (options.teleport && !plan.jumps.empty()) PlanTeleport(plan);
  for (Jump& j : plan.jumps) j.at = PositionAt(plan, j.seconds);
  PlanPickups(plan);
  plan.beats = song.beats;
  if (song.tempo > 0) plan.beatSeconds = 60.0 / song.tempo;
  return plan;
}

RigView OpeningRig() { return {}; }

RigView SectionRig(size_t section, const CourseOptions& options) {
  const bool swap = options.style == Style::Winding;
  RigView rig;
  rig.pitch = section % 3 == 1 ? 38 : 45;
  rig.yaw = swap && section % 2 == 0 ? 135 : 45;
  rig.distance = section % 2 == 0 ? 22 : 26;
  return rig;
}

namespace {

constexpr Palette kPalettes[] = {
    {{0.55, 0.75, 0.9}, {0.93, 0.93, 0.96}}, {{0.95, 0.62, 0.45}, {0.98, 0.9, 0.8}},
    {{0.2, 0.16, 0.35}, {0.55, 0.85, 0.95}}, {{0.35, 0.6, 0.5}, {0.9, 0.95, 0.75}},
    {{0.12, 0.12, 0.16}, {0.95, 0.4, 0.55}}, {{0.75, 0.55, 0.85}, {0.98, 0.95, 0.6}},
    {{0.9, 0.85, 0.6}, {0.45, 0.5, 0.75}},   {{0.25, 0.4, 0.65}, {0.95, 0.8, 0.45}},
};

// The looks of the level: its theme's, or the builder's own.
std::span<const Palette> LevelPalettes(Theme theme) {
  return theme == Theme::None ? std::span<const Palette>(kPalettes) : ThemePalettes(theme);
}

// Which of the looks the level opens with.
size_t OpeningLook(std::span<const Palette> palettes, const CourseOptions& options) {
  return static_cast<size_t>(options.seed % palettes.size());
}

// The kit's objects that `keep` picks, in the kit's order.
template <class Keep>
void AddKitObjects(Json& objects, const Json& kit, Keep keep) {
  for (const auto& o : kit["objects"])
    if (keep(o)) objects.push_back(o);
}

// The kit's assets, the song, and the floor's own material: levels colour
// it, and a material lasts across loads, so scenes that do not restore it
// must not share it.
Json LevelAssets(const Json& kit, const CourseOptions& options) {
  Json assets = kit["assets"];
  Json clip;
  clip["kind"] = "clip";
  clip["name"] = "Song";
  clip["file"] = options.clip;
  assets.push_back(clip);
  Json floorMaterial;
  floorMaterial["kind"] = "material";
  floorMaterial["name"] = "CourseFloor";
  floorMaterial["params"] = Json::object({{"color", Json::array({0.93, 0.93, 0.96, 1})}});
  assets.push_back(floorMaterial);
  return assets;
}

// Sky, fog and light as the level opens.
void AddEnvironment(Json& objects, const Palette& opening) {
  Json env;
  env["fogEnabled"] = true;
  env["fogColor"] = C(opening.sky);
  env["fogStart"] = 30;
  env["fogEnd"] = 90;
  objects.push_back(
      Object("environment", "Environment", std::nullopt, V(0, 0, 0), Json::array({Component("Environment", env)})));
}

// The camera rig follows the line from behind and above the way the path goes.
void AddCamera(Json& objects, const Palette& opening) {
  const RigView view = OpeningRig();
  Json follower;
  follower["Player"] = "line";
  follower["Rotate"] = V(view.pitch, view.yaw, 0);
  follower["FollowSpeed"] = kFollowSpeed;
  Json rig =
      Object("rig", "Camera Rig", std::nullopt, V(-8, 12, -8), Json::array({Component("CameraFollower", follower)}));
  rig["rotation"] = V(view.pitch, view.yaw, 0);
  objects.push_back(rig);
  Json cam;
  cam["clearFlags"] = 2;
  cam["backgroundColor"] = C(opening.sky);
  // Hazier towards the top of the view, where the course runs off into the distance.
  cam["backgroundTop"] = Json::array({1, 1, 1, 0.35});
  cam["fieldOfView"] = 55;
  cam["farClipPlane"] = 200;
  // On a phone held upright the view keeps the width of a 16:9 one, so the turns ahead stay in sight.
  cam["keepWidthOfAspect"] = 1.7777778;
  Json camera = Object("camera", "Main Camera", "rig", V(0, 0, -view.distance),
                       Json::array({Component("Camera", cam), Component("CameraShake")}));
  camera["tag"] = "MainCamera";
  objects.push_back(camera);
}

// The line, held on its platform until a tap launches it.
void AddLine(Json& objects, const CourseOptions& options) {
  Json main;
  Json mo;
  mo["Tail"] = "tail";
  mo["DieCubes"] = "diecubes";
  mo["LandEffect"] = "land";
  mo["MainCamera"] = "camera";
  mo["LineColor"] = Json::array({1, 0.85, 0.3, 1});
  mo["DiamondColor"] = Json::array({0.4, 0.9, 1, 1});
  main["mainObjects"] = mo;
  Json gui;
  gui["PercentageText"] = "percent";
  gui["GameOverInterface"] = "result";
  gui["RevivalInterface"] = "revival";
  Json info;
  info["LevelRecordId"] = options.recordId;
  info["LevelName"] = options.name;
  info["MaxDiamondCount"] = 10;
  info["HasCrown"] = true;
  gui["LevelInformation"] = info;
  main["gUIObjects"] = gui;
  main["LineMaterial"] = "Line";
  main["DiamondMaterial"] = "Diamond";
  Json audio;
  audio["Clip"] = "Song";
  Json body;
  body["Mass"] = 1;
  body["FreezeRotation"] = true;
  objects.push_back(
      Object("line", "Line", std::nullopt, V(0, 3.01, 0),
             Json::array({Component("MainLine", main), Component("AudioSource", audio), Component("Rigidbody", body),
                          Component("BoxCollider"), Component("MeshRenderer", MeshOf("Cube", "Line"))})));
  Json maker = Component("GuideTapMaker");
  maker["enabled"] = false;
  maker["fields"] = Json::object({{"GuideTap", "guide"}});
  objects.push_back(Object("guideMaker", "Guide Maker", "line", V(0, 0, 0.5), Json::array({maker})));
  Json base;
  base["ControlledByUI"] = false;
  objects.push_back(
      Object("platform", "Start Platform", std::nullopt, V(0, 2.01, 0),
             Json::array({Component("LineBase", base), Component("MeshRenderer", MeshOf("Cube", "CourseFloor"))})));
}

// The ground plan of the floors, in x and z.
struct Extent {
  double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

// Floor under each leg, from half a unit behind its start to half a unit
// past its end; a leg that starts at a corner starts half the floor's width
// behind it, so the corner's outer quarter is covered for a floor wider than
// the line too. Jumps cut a gap.
Extent AddFloors(Json& objects, const CoursePlan& plan) {
  const Json floorMesh = MeshOf("Cube", "CourseFloor");
  Extent extent;
  int floors = 0;
  const double width = FloorWidth(plan);
  auto addFloor = [&](const Vec3& a, const Vec3& b) {
    Vec3 centre, size;
    for (int k = 0; k < 3; ++k) {
      centre[k] = (a[k] + b[k]) / 2;
      size[k] = std::abs(a[k] - b[k]);
    }
    centre[1] = a[1] - 1;  // the floor's top half a unit under the line's bottom
    size[1] = 1;
    if (size[0] < 1) size[0] = width;
    if (size[2] < 1) size[2] = width;
    extent.minX = std::min({extent.minX, a[0], b[0]});
    extent.maxX = std::max({extent.maxX, a[0], b[0]});
    extent.minZ = std::min({extent.minZ, a[2], b[2]});
    extent.maxZ = std::max({extent.maxZ, a[2], b[2]});
    Json o = Object("floor-" + std::to_string(++floors), "Floor", "course", V(centre),
                    Json::array({Component("MeshRenderer", floorMesh), Component("BoxCollider")}));
    o["scale"] = V(size);
    objects.push_back(o);
  };
  for (size_t i = 0; i < plan.legs.size(); ++i) {
    const Leg& leg = plan.legs[i];
    bool lifted = false;  // past the teleport on the leg it happens on
    auto point = [&](double distance) {
      Vec3 p = leg.from;
      for (int k = 0; k < 3; ++k) p[k] += leg.heading[k] * distance + (lifted ? plan.teleportOffset[k] : 0.0);
      return p;
    };
    const double length = DistanceAt(plan, leg.toSeconds) - DistanceAt(plan, leg.fromSeconds);
    double from = i > 0 ? -std::max(0.5, width / 2) : -0.5;
    for (const Jump& j : plan.jumps) {
      if (j.seconds < leg.fromSeconds || j.seconds > leg.toSeconds) continue;
      const double takeOff = DistanceAt(plan, j.seconds) - DistanceAt(plan, leg.fromSeconds);
      const double land = DistanceAt(plan, j.landSeconds) - DistanceAt(plan, leg.fromSeconds);
      addFloor(point(from), point(takeOff + 2.5));
      if (plan.teleportSeconds > j.seconds && plan.teleportSeconds < j.landSeconds) lifted = true;
      from = land - 2.5;
    }
    addFloor(point(from), point(length + (i + 1 < plan.legs.size() ? 0.5 : 6.0)));
  }
  return extent;
}

// A wall past every corner, across the floor's width, its near face a line's
// half length and a little beyond the turn's reach: a turn missed ends the
// run there, one made within the reach passes it. A turn taken further early
// drops the line off the floor onto the void below.
void AddWalls(Json& objects, const CoursePlan& plan, const Extent& floors) {
  const Json wallMesh = MeshOf("Cube", "Wall");
  const double past = TurnReach(plan) + kHalfCube + kFloorMargin + kHalfCube;  // the wall's centre past the corner
  const double across = FloorWidth(plan);
  for (size_t i = 0; i + 1 < plan.legs.size(); ++i) {
    const Leg& leg = plan.legs[i];
    Vec3 p = leg.to;
    for (int k = 0; k < 3; ++k) p[k] += leg.heading[k] * past;
    p[1] += 0.25;
    Json o = Object("wall-" + std::to_string(i + 1), "Corner Wall", "course", V(p),
                    Json::array({Component("MeshRenderer", wallMesh), Component("BoxCollider")}));
    o["tag"] = "Wall";
    o["scale"] = leg.heading[0] != 0 ? V(1, 1.5, across) : V(across, 1.5, 1);
    objects.push_back(o);
  }
  Json o = Object("void", "Void", "course", V((floors.minX + floors.maxX) / 2, -30, (floors.minZ + floors.maxZ) / 2),
                  Json::array({Component("BoxCollider")}));
  o["tag"] = "Wall";
  o["scale"] = V(floors.maxX - floors.minX + 80, 2, floors.maxZ - floors.minZ + 80);
  objects.push_back(o);
}

// Jumps: the kick sits a unit ahead, so the line's front meets it at the onset.
void AddJumps(Json& objects, const CoursePlan& plan) {
  for (size_t i = 0; i < plan.jumps.size(); ++i) {
    Json f;
    f["JumpPower"] = kJumpPower;
    objects.push_back(
        Volume(plan, "jump-" + std::to_string(i + 1), "Jump", plan.jumps[i].seconds, 1.0, Component("JumpTrigger", f)));
  }
}

// The teleport: a tall, thin volume in the middle of a jump's gap, taking
// the line at the top of its flight to the same place on the course above.
void AddTeleport(Json& objects, const CoursePlan& plan) {
  const double t = plan.teleportSeconds;
  const Leg& leg = LegAt(plan, t);
  const Vec3 at = PositionAt(plan, t);
  Json target = Object("teleportTarget", "Teleport Target", "course", V(0, 0, 0));
  // The line's front reaches the volume's near face in the step that ends at
  // t (the face lies half a step's travel short of where that step leaves
  // the front), so the next physics step takes the line from where it stands
  // at t to the same place above, at the top of a jump of power 5 (1.28
  // above the floor): nothing of the path is lost or gained.
  Vec3 dest = at;
  for (int k = 0; k < 3; ++k) dest[k] += plan.teleportOffset[k];
  dest[1] += kJumpPower * kJumpPower / (2 * kGravity);
  target["position"] = V(dest);
  objects.push_back(target);
  Json tp;
  tp["TeleportObject"] = "teleportTarget";
  Vec3 volume = Along(plan, t, 0.55 - StepTravel(plan, t) / 2);
  volume[1] += 1.5;
  Json o = Object("teleport", "Teleport", "course", V(volume), Json::array({TriggerBox(), Component("Teleport", tp)}));
  o["scale"] = leg.heading[0] != 0 ? V(0.1, 6, 3) : V(3, 6, 0.1);
  objects.push_back(o);
}

// The faster stretch: a speed change at each end, a camera shake as it begins.
void AddRush(Json& objects, const CoursePlan& plan) {
  Json fast, normal;
  fast["Speed"] = R(kDefaultSpeed * kRushFactor);
  normal["Speed"] = kDefaultSpeed;
  // The speed changes from the step after the one that ends at rushFrom:
  // the volume's near face lies half a step's travel short of where that
  // step leaves the line's front, so the physics step between meets it.
  const double upAhead = 1.0 - StepTravel(plan, plan.rushFrom) / 2;
  const double downAhead = 1.0 - StepTravel(plan, plan.rushUntil) / 2;
  objects.push_back(Volume(plan, "rush-1", "Speed Up", plan.rushFrom, upAhead, Component("SpeedChanger", fast)));
  objects.push_back(Volume(plan, "rush-2", "Speed Down", plan.rushUntil, downAhead, Component("SpeedChanger", normal)));
  Json shake;
  shake["CameraShake"] = "camera";
  shake["seconds"] = 0.6;
  shake["quake"] = 1.5;
  objects.push_back(Volume(plan, "shake-1", "Shake", plan.rushFrom, 1.0, Component("CameraShakeTrigger", shake)));
}

// Scenery at each section change: sky, fog and floor colours, and a new
// camera angle; in the winding style also the new pair of headings.
void AddScenery(Json& objects, const CoursePlan& plan, const CourseOptions& options, std::span<const Palette> palettes,
                size_t paletteStart) {
  const Palette& opening = palettes[paletteStart];
  for (size_t i = 0; i < plan.sections.size(); ++i) {
    const double t = plan.sections[i];
    const Palette& look = palettes[(paletteStart + i + 1) % palettes.size()];
    const std::string n = std::to_string(i + 1);
    Json cam;
    cam["Camera"] = "camera";
    cam["clearFlags"] = 1;
    cam["BackgroundColor"] = C(look.sky);
    cam["projection"] = 0;
    cam["FieldOfView"] = i % 2 == 0 ? 62 : 55;
    cam["Time"] = 1.5;
    Json fog;
    fog["EnableFog"] = true;
    fog["Mode"] = 0;
    fog["FogColor"] = C(look.sky);
    fog["FogStart"] = 30;
    fog["FogEnd"] = 90;
    fog["Time"] = 1.5;
    Json paint;
    paint["Material"] = "CourseFloor";
    paint["OriginalColor"] = C(opening.floor);
    paint["Color"] = C(look.floor);
    paint["Time"] = 1.5;
    Json o = Volume(plan, "look-" + n, "Look", t, 0.0, Component("CameraChanger", cam));
    o["components"].push_back(Component("FogChanger", fog));
    o["components"].push_back(Component("MaterialColorChanger", paint));
    objects.push_back(o);

    const bool swap = options.style == Style::Winding;
    const RigView view = SectionRig(i, options);
    Json rig;
    rig["SetCamera"] = "rig";
    rig["NewRotate"] = V(view.pitch, view.yaw, 0);
    rig["NewDistance"] = view.distance;
    rig["NewFollowSpeed"] = kFollowSpeed;
    rig["NeedTime"] = 2;
    objects.push_back(Volume(plan, "cam-" + n, "Camera Trigger", t, 0.0, Component("CameraTrigger", rig)));
    if (swap) {
      Json pair;
      pair["NewTurnFoward1"] = V(0, 90, 0);
      pair["NewTurnFoward2"] = V(0, i % 2 == 0 ? 180 : 0, 0);
      objects.push_back(Volume(plan, "headings-" + n, "New Headings", t, 0.0, Component("SetTurnForward", pair)));
    }
  }
}

// Diamonds and crowns, where the line's centre passes.
void AddPickups(Json& objects, const CoursePlan& plan) {
  const Json gemMesh = MeshOf("Gem", "Diamond");
  for (size_t i = 0; i < plan.diamonds.size(); ++i) {
    Json sphere;
    sphere["IsTrigger"] = true;
    Json gem;
    gem["GetEffect"] = "gemBurst";
    Json o = Object("gem-" + std::to_string(i + 1), "Diamond", "course", V(PositionAt(plan, plan.diamonds[i])),
                    Json::array({Component("MeshRenderer", gemMesh), Component("SphereCollider", sphere),
                                 Component("Diamond", gem)}));
    o["scale"] = V(0.6, 0.6, 0.6);
    objects.push_back(o);
  }
  for (size_t i = 0; i < plan.crowns.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const Json at = V(PositionAt(plan, plan.crowns[i]));
    Json crown;
    crown["CrownIcon"] = "icon" + n;
    crown["CrownEffect"] = "crownEffect";
    Json c = Object("crown" + n, "Crown", "course", at,
                    Json::array({Component("MeshRenderer", MeshOf("Crown", "CrownGold")), Component("Crown", crown)}));
    c["scale"] = V(0.7, 0.7, 0.7);
    objects.push_back(c);
    Json zone;
    zone["TargetCrown"] = "crown" + n;
    Json z = Object("crown" + n + "Zone", "Crown Zone", "course", at,
                    Json::array({TriggerBox(), Component("CrownTrigger", zone)}));
    z["scale"] = V(1.2, 2, 1.2);
    objects.push_back(z);
  }
}

// The finish: doors that open a second ahead, the gate, the win zone.
void AddFinish(Json& objects, const CoursePlan& plan) {
  const double t = plan.finishSeconds;
  const Leg& leg = LegAt(plan, t);
  const double along = leg.heading[0] != 0 ? 0 : 90;  // the gate's doors slide across the path
  Json open;
  open["ending"] = "gate";
  objects.push_back(Volume(plan, "openZone", "Gate Open Zone", t - 1.2, 0.0, Component("EndingOpenTrigger", open)));
  Vec3 g = Along(plan, t, -4.0);
  g[1] -= 0.5;
  Json gate = Object("gate", "Finish Gate", "course", V(g), Json::array({Component("Ending")}));
  gate["rotation"] = V(0, along, 0);
  gate["scale"] = V(1, 1, 10);
  objects.push_back(gate);
  const Json gateMesh = MeshOf("Cube", "Gate");
  const struct {
    const char* id;
    const char* name;
    Vec3 at, scale;
  } parts[] = {{"doorLeft", "Ending_Left", {0, 1, -0.04}, {0.2, 2, 0.08}},
               {"doorRight", "Ending_Right", {0, 1, 0.04}, {0.2, 2, 0.08}},
               {"postL", "Gate Post L", {0, 1.25, -0.16}, {0.3, 2.5, 0.03}},
               {"postR", "Gate Post R", {0, 1.25, 0.16}, {0.3, 2.5, 0.03}},
               {"lintel", "Gate Lintel", {0, 2.6, 0}, {0.3, 0.3, 0.35}}};
  for (const auto& part : parts) {
    Json o = Object(part.id, part.name, "gate", V(part.at), Json::array({Component("MeshRenderer", gateMesh)}));
    o["scale"] = V(part.scale);
    objects.push_back(o);
  }
  Json win;
  win["Ending"] = "gate";
  win["crowns1"] = "crowns1";
  win["crowns2"] = "crowns2";
  win["crowns3"] = "crowns3";
  objects.push_back(Volume(plan, "winZone", "Win Zone", t, 0.0, Component("EndingInvokeTrigger", win)));
}

// A guide marker at each turn, at the line's front as it turns: hints in
// play, and the turns themselves in autoplay. An autoplay needle is met in
// the physics step after the line's front crossed it, so it stands half a
// step's travel short of where the step ending at the corner leaves the
// front: that step crosses it, the one before does not, and the turn comes
// in the frame the corner was built for, with the line on the corner.
void AddGuides(Json& objects, const CoursePlan& plan) {
  const Json plateMesh = MeshOf("Cube", "Hint");
  for (size_t i = 0; i + 1 < plan.legs.size(); ++i) {
    const Leg& leg = plan.legs[i];
    const double early = StepTravel(plan, leg.toSeconds) / 2;
    Vec3 p = leg.to;
    for (int k = 0; k < 3; ++k) p[k] += leg.heading[k] * (0.5 - early);
    p[1] -= 0.45;
    const std::string n = std::to_string(i + 1);
    Json tap;
    tap["PlayEffect"] = "tapBurst";
    Json marker =
        Object("guide-" + n, "Guide Tap", std::nullopt, V(p), Json::array({TriggerBox(), Component("GuideTap", tap)}));
    marker["rotation"] = V(90, 0, 0);
    objects.push_back(marker);
    Json plate = Object("guidePlate-" + n, "Guide Plate", "guide-" + n, V(0, 0, 0.035),
                        Json::array({Component("MeshRenderer", plateMesh)}));
    plate["scale"] = V(0.9, 0.9, 0.02);
    objects.push_back(plate);
  }
}

// The pause's count in (3, 2, 1) goes at the song's beat.
void SetCountInBeat(Json& objects, const CoursePlan& plan) {
  for (Json& o : objects)
    if (o["id"] == "pause")
      for (Json& c : o["components"])
        if (c["type"] == "PauseMenu") c["fields"]["Beat"] = std::round(plan.beatSeconds * 1000.0) / 1000.0;
}

bool IsSun(const Json& o) { return o["id"] == "sun"; }
bool IsCrownIcon(const Json& o) { return o.value("id", "").starts_with("icon"); }

}  // namespace

Json LevelScene(const CoursePlan& plan, const CourseOptions& options) {
  const Json kit = Json::parse(kLevelKit);
  Json scene;
  scene["assets"] = LevelAssets(kit, options);
  if (options.theme != Theme::None) AddDressingAssets(scene["assets"], options.theme);

  Json objects = Json::array();
  const std::span<const Palette> palettes = LevelPalettes(options.theme);
  const size_t paletteStart = OpeningLook(palettes, options);
  AddEnvironment(objects, palettes[paletteStart]);
  AddKitObjects(objects, kit, IsSun);
  AddCamera(objects, palettes[paletteStart]);
  AddKitObjects(objects, kit, IsCrownIcon);
  AddLine(objects, options);
  objects.push_back(Object("course", "Course", std::nullopt, V(0, 0, 0)));
  const Extent floors = AddFloors(objects, plan);
  AddWalls(objects, plan, floors);
  AddJumps(objects, plan);
  if (plan.teleportSeconds >= 0) AddTeleport(objects, plan);
  if (plan.rushFrom >= 0) AddRush(objects, plan);
  AddScenery(objects, plan, options, palettes, paletteStart);
  if (options.theme != Theme::None) AddDressing(objects, plan, options);
  AddPickups(objects, plan);
  AddFinish(objects, plan);
  // The rest of the kit: the screens and the effects of the line and its pickups.
  AddKitObjects(objects, kit, [](const Json& o) { return !IsSun(o) && !IsCrownIcon(o); });
  SetCountInBeat(objects, plan);
  AddGuides(objects, plan);

  scene["objects"] = objects;
  scene["templates"] = kit["templates"];
  return scene;
}

Palette OpeningPalette(const CourseOptions& options) {
  const std::span<const Palette> palettes = LevelPalettes(options.theme);
  return palettes[OpeningLook(palettes, options)];
}

std::string SceneText(const Json& scene) {
  std::string out = "{\n";
  bool firstKey = true;
  for (const auto& [key, value] : scene.items()) {
    if (!firstKey) out += ",\n";
    firstKey = false;
    out += " \"" + key + "\": [\n";
    for (size_t i = 0; i < value.size(); ++i) {
      out += "  " + value[i].dump(-1, ' ', false, Json::error_handler_t::strict);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += " ]";
  }
  out += "\n}\n";
  return out;
}

}  // namespace vx::course
