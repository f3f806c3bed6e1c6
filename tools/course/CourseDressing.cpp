#include "CourseDressing.h"

#include "SplitMix.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace vx::course {

extern const char* const kSceneryKit;  // content/scenery/kit.json, embedded by the build

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

// Where a piece goes, relative to the path where it stands: far below on the
// ground, just under the course beside it, or up in the air beside it.
enum class Layer { Ground, Beside, Air };

// How a piece moves with the song.
enum class Motion {
  Still,
  Rise,   // sunk at the start, rises over one beat as the line comes near
  Spin,   // turns a tenth of a turn about its axle on every beat
  Sway,   // swings to either side on every beat, about its foot or its hook
  Pulse,  // swells on every beat, its fullest right on it, and settles between
  Pump,   // stretches up on every beat, its tallest right on it (a piston's stroke)
};

struct Slot {
  const char* piece;
  Layer layer;
  Motion motion;
  double weight;  // how often it is chosen
  double scaleMin, scaleMax;
};

struct ThemeLook {
  Theme theme;
  const char* name;                 // as the scene names its assets
  std::array<Palette, 4> palettes;  // opening first
  std::array<double, 3> wall;       // the corner walls: plain to see against the sky
  const char* accent;               // the piece whose colour changes at each section
  std::array<double, 3> accentLit;  // the colour it takes at every other section
  std::vector<Slot> slots;
  double every;  // song seconds between two tries at a piece
};

const std::vector<ThemeLook>& Looks() {
  static const std::vector<ThemeLook> looks = {
      {Theme::Morning,
       "Morning",
       {{{{0.68, 0.84, 0.96}, {0.98, 0.95, 0.86}},
         {{0.98, 0.78, 0.62}, {0.99, 0.93, 0.8}},
         {{0.8, 0.9, 0.98}, {0.93, 0.96, 0.84}},
         {{0.99, 0.88, 0.66}, {0.97, 0.9, 0.78}}}},
       {0.55, 0.33, 0.2},
       "cloud",
       {1.0, 0.86, 0.74},
       {{"hill", Layer::Ground, Motion::Still, 2, 0.8, 1.3},
        {"pine", Layer::Ground, Motion::Rise, 3, 1.0, 1.6},
        {"round-tree", Layer::Ground, Motion::Sway, 3, 1.0, 1.5},
        {"house", Layer::Ground, Motion::Rise, 1.5, 1.0, 1.3},
        {"rock", Layer::Beside, Motion::Still, 1.5, 0.8, 1.2},
        {"cloud", Layer::Air, Motion::Pulse, 2, 0.9, 1.6}},
       0.7},
      {Theme::Lanterns,
       "Lanterns",
       {{{{0.07, 0.06, 0.17}, {0.98, 0.86, 0.62}},
         {{0.16, 0.07, 0.2}, {0.99, 0.78, 0.55}},
         {{0.2, 0.16, 0.35}, {0.95, 0.9, 0.7}},
         {{0.05, 0.1, 0.2}, {1.0, 0.84, 0.5}}}},
       {0.85, 0.12, 0.1},
       "paper-lantern",
       {1.0, 0.82, 0.35},
       {{"paper-lantern", Layer::Air, Motion::Sway, 3, 1.3, 2.0},
        {"paper-lantern", Layer::Air, Motion::Pulse, 1.5, 1.2, 1.8},
        {"lantern-post", Layer::Beside, Motion::Still, 2, 1.0, 1.0},
        {"arch", Layer::Ground, Motion::Rise, 1.5, 1.0, 1.4},
        {"pagoda-roof", Layer::Ground, Motion::Rise, 1.5, 1.0, 1.5}},
       0.6},
      {Theme::Machine,
       "Machine",
       {{{{0.24, 0.19, 0.17}, {0.82, 0.82, 0.8}},
         {{0.35, 0.18, 0.12}, {0.9, 0.8, 0.62}},
         {{0.16, 0.18, 0.22}, {0.75, 0.8, 0.85}},
         {{0.3, 0.24, 0.16}, {0.92, 0.72, 0.5}}}},
       {0.95, 0.78, 0.1},
       "gear",
       {1.0, 0.45, 0.15},
       {{"gear", Layer::Beside, Motion::Spin, 3, 0.8, 1.4},
        {"piston", Layer::Ground, Motion::Pump, 2, 1.0, 1.6},
        {"pipe", Layer::Beside, Motion::Still, 2, 1.0, 1.0},
        {"crane", Layer::Ground, Motion::Rise, 1, 1.0, 1.2},
        {"chimney", Layer::Ground, Motion::Rise, 2, 1.0, 1.5}},
       0.6},
  };
  return looks;
}

const ThemeLook& LookOf(Theme theme) {
  for (const ThemeLook& look : Looks())
    if (look.theme == theme) return look;
  throw std::logic_error("no look for the theme");
}

const Json& Catalogue() {
  static const Json kit = Json::parse(kSceneryKit);
  return kit;
}

const Json& PieceOf(const std::string& name) {
  for (const Json& piece : Catalogue()["pieces"])
    if (piece["name"] == name) return piece;
  throw std::logic_error("the scenery kit has no piece " + name);
}

// The finish burst's own material: unlit, so it glows in its colour whatever the light.
constexpr const char* kCelebrationMaterial = "Celebration";

std::string MeshName(const std::string& piece) { return "scenery/" + piece; }
std::string MaterialName(const ThemeLook& look, const std::string& piece) {
  return std::string(look.name) + " " + piece;
}

double Lerp(double a, double b, double u) { return a + (b - a) * u; }

// The seconds between two beats, from the middle of the song's intervals.
double BeatSeconds(const CoursePlan& plan) {
  std::vector<double> gaps;
  for (size_t i = 1; i < plan.beats.size(); ++i) gaps.push_back(plan.beats[i] - plan.beats[i - 1]);
  if (gaps.empty()) return 0.5;
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
  return gaps[gaps.size() / 2];
}

constexpr double kRiseDepth = 6.0;    // how far a riser is sunk at the start
constexpr int kBeatSteps = 16;        // beats a spinning, swaying or pulsing piece moves for
constexpr double kPulseSwell = 1.25;  // a pulsing piece's size on the beat, against its own
constexpr double kPumpStretch = 1.4;  // a pumping piece's height on the beat, against its own

// The room a piece takes at `foot`, turned by `yaw` and scaled by `scale`,
// in every pose its motion takes it through.
PieceRoom RoomOf(const Json& piece, const Vec3& foot, double scale, Motion motion) {
  const Json &lo = piece["min"], &hi = piece["max"];
  auto far = [](double a, double b) { return std::max(std::abs(a), std::abs(b)); };
  const double fx = far(lo[0], hi[0]), fy = far(lo[1], hi[1]), fz = far(lo[2], hi[2]);
  PieceRoom room;
  room.x = foot[0];
  room.z = foot[2];
  if (motion == Motion::Spin || motion == Motion::Sway) {
    // Any turn: a ball about the origin.
    const double r = std::sqrt(fx * fx + fy * fy + fz * fz) * scale;
    room.radius = r;
    room.bottom = foot[1] - r;
    room.top = foot[1] + r;
  } else {
    // The largest it grows to on a beat.
    const double across = scale * (motion == Motion::Pulse ? kPulseSwell : 1.0);
    const double up = across * (motion == Motion::Pump ? kPumpStretch : 1.0);
    room.radius = std::hypot(fx, fz) * across;  // any yaw
    room.bottom = foot[1] + std::min(lo[1].get<double>() * up, lo[1].get<double>() * scale) -
                  (motion == Motion::Rise ? kRiseDepth : 0.0);
    room.top = foot[1] + hi[1].get<double>() * up;
  }
  return room;
}

// Song times at which the line's path is sampled for the clearance rules.
constexpr double kPathStep = 0.05;
constexpr double kEyeStep = 0.1;
constexpr double kTargetStep = 0.25;

// The rules a piece must pass, over the line's path sampled once: off the
// path, and out of every sight line of every rig setting to the path ahead.
class Clearance {
 public:
  Clearance(const CoursePlan& plan, const CourseOptions& options) : rigs_(RigViews(plan, options)) {
    for (double t = 0; t <= plan.finishSeconds + 1.0; t += kPathStep) path_.push_back(PositionAt(plan, t));
  }

  bool Clear(const PieceRoom& room) const {
    for (const Vec3& p : path_)
      if (DistanceTo(room, p) < kPathClearance) return false;
    const size_t stride = static_cast<size_t>(std::lround(kEyeStep / kPathStep));
    const size_t ahead = static_cast<size_t>(std::lround(kSightSeconds / kPathStep));
    const size_t targetStride = static_cast<size_t>(std::lround(kTargetStep / kPathStep));
    for (size_t i = 0; i < path_.size(); i += stride) {
      const Vec3& line = path_[i];
      // The camera stands at most about 30 units from the line and looks
      // 3 s (40 units) ahead.
      if (std::hypot(line[0] - room.x, line[2] - room.z) > 80.0 + room.radius) continue;
      for (const RigView& rig : rigs_) {
        const Vec3 eye = EyeOf(line, rig);
        for (size_t k = 0; k <= ahead && i + k < path_.size(); k += targetStride) {
          const Vec3& target = path_[i + k];
          // Seen in perspective from the eye, or (a level may blend the
          // camera to orthographic) along the view direction.
          Vec3 back = target;
          for (int a = 0; a < 3; ++a) back[a] += eye[a] - line[a];
          if (SegmentNear(room, eye, target, kSightClearance) || SegmentNear(room, back, target, kSightClearance))
            return false;
        }
      }
    }
    return true;
  }

 private:
  std::vector<RigView> rigs_;
  std::vector<Vec3> path_;  // the line's centre every kPathStep, from the start to past the win zone
};

// Keeps pieces apart from one another.
bool Overlaps(const PieceRoom& a, const std::vector<PieceRoom>& placed) {
  for (const PieceRoom& b : placed)
    if (a.bottom < b.top && b.bottom < a.top && std::hypot(a.x - b.x, a.z - b.z) < 0.8 * (a.radius + b.radius))
      return true;
  return false;
}

struct Placed {
  const Slot* slot;
  Vec3 foot;
  double yaw, scale;
  double passSeconds;  // when the line passes it
};

// Tries a piece every `every` seconds along the path, beside it on a random
// side, at a random distance for its layer; keeps those the rules clear.
std::vector<Placed> PlacePieces(const CoursePlan& plan, const CourseOptions& options, const ThemeLook& look) {
  Random random(options.seed * 0x2545F4914F6CDD1Dull + static_cast<uint64_t>(look.theme));
  double total = 0;
  for (const Slot& s : look.slots) total += s.weight;
  const Clearance clearance(plan, options);
  std::vector<Placed> out;
  std::vector<PieceRoom> rooms;
  for (double t = 1.0; t < plan.finishSeconds; t += look.every) {
    double pick = random.Uniform() * total;
    const Slot* slot = &look.slots.back();
    for (const Slot& s : look.slots)
      if ((pick -= s.weight) < 0) {
        slot = &s;
        break;
      }
    const Json& piece = PieceOf(slot->piece);
    const Leg& leg = LegAt(plan, t);
    const Vec3 at = PositionAt(plan, t);
    for (int attempt = 0; attempt < 3; ++attempt) {
      const double side = random.Uniform() < 0.5 ? -1.0 : 1.0;
      const double u = random.Uniform(), v = random.Uniform();
      const double scale = Lerp(slot->scaleMin, slot->scaleMax, random.Uniform());
      const double yaw = std::floor(random.Uniform() * 24) * 15;
      double offset = 0, height = 0;
      switch (slot->layer) {
        case Layer::Ground:
          offset = Lerp(6, 18, u), height = Lerp(-14, -9, v);
          break;
        case Layer::Beside:
          offset = Lerp(4, 10, u), height = Lerp(-4.5, -2.5, v);
          break;
        case Layer::Air:
          offset = Lerp(5, 16, u), height = Lerp(0.5, 4, v);
          break;
      }
      Vec3 foot = at;
      foot[0] += side * leg.heading[2] * offset;
      foot[2] -= side * leg.heading[0] * offset;
      foot[1] += height;
      const PieceRoom room = RoomOf(piece, foot, scale, slot->motion);
      if (Overlaps(room, rooms) || !clearance.Clear(room)) continue;
      rooms.push_back(room);
      out.push_back({slot, foot, yaw, scale, t});
      break;
    }
  }
  return out;
}

// The first beat at or after t that a trigger volume can stand on: clear of
// turns (so it lies on one leg), jumps and the finish.
double TriggerBeat(const CoursePlan& plan, double t) {
  for (double b : plan.beats) {
    if (b < t) continue;
    if (b > plan.finishSeconds - 2.0) break;
    bool clear = true;
    for (double turn : plan.turns) clear &= std::abs(turn - b) > 0.3;
    for (const Jump& j : plan.jumps) clear &= b < j.seconds - 0.3 || b > j.landSeconds + 0.3;
    if (clear) return b;
  }
  return -1;
}

// A keyframe chain of world rotations, a step on each beat from `from`.
Json BeatSteps(const Placed& p, double beat) {
  Json steps = Json::array();
  for (int k = 1; k <= kBeatSteps; ++k) {
    Json step;
    if (p.slot->motion == Motion::Spin)
      step["Rot"] = V(0, p.yaw, 36.0 * k);
    else
      step["Rot"] = V(0, p.yaw, k % 2 ? 14 : -14);
    step["PosTime"] = R(beat * 0.35);
    step["WaitTime"] = R(beat * 0.65);
    steps.push_back(step);
  }
  return steps;
}

// The game's steps (60 a second, CourseBuilder.h): the step whose end is
// nearest song time t, and the song time half a step before step n ends. The
// line's front crosses a volume placed there in step n and no other, whatever
// the float arithmetic, and the volume acts in the physics step of frame n + 1;
// a keyframe chain it starts is then advanced by that frame's whole step, so
// the chain's own time runs from the end of step n.
long NearestStep(double t) { return std::lround(t * kStepsPerSecond); }
double HalfStepBefore(long n) { return (static_cast<double>(n) - 0.5) / kStepsPerSecond; }

// A keyframe chain of local scales with its fullest on each of the beats
// after the chain's start at the end of step `zero` (the song's own beats,
// not a steady tempo, so a long chain does not drift off them), each in the
// frame nearest its beat: it swells over the quarter beat before each and
// settles over the half after. Every step's time is the difference of two
// moments rounded alike, so the rounding never adds up along the chain.
Json PulseSteps(const Placed& p, const CoursePlan& plan, long zero, double beat) {
  const double s = p.scale;
  const Vec3 rest{s, s, s};
  const Vec3 full = p.slot->motion == Motion::Pump ? Vec3{s, s * kPumpStretch, s}
                                                   : Vec3{s * kPulseSwell, s * kPulseSwell, s * kPulseSwell};
  const double swell = beat * 0.25, settle = beat * 0.5;
  Json steps = Json::array();
  double at = 0;  // the chain's time so far, as written
  auto step = [&](const Vec3& scale, double until, const char* ease, double waitUntil) {
    Json st;
    st["Scale"] = V(scale);
    st["PosTime"] = R(R(until) - at);
    st["Ease"] = ease;
    st["WaitTime"] = R(R(waitUntil) - R(until));
    steps.push_back(st);
    at = R(waitUntil);
  };
  std::vector<double> peaks;  // in the chain's time, on the game's frames
  for (double b : plan.beats) {
    const double peak = static_cast<double>(NearestStep(b) - zero) / kStepsPerSecond;
    if (peak > swell && peaks.size() < kBeatSteps) peaks.push_back(peak);
  }
  for (size_t k = 0; k < peaks.size(); ++k) {
    const double b = peaks[k];
    const double next = k + 1 < peaks.size() ? peaks[k + 1] - swell : b + settle;
    // Waiting at rest until the swell is due (the first one from the start).
    if (k == 0) step(rest, b - swell, "Linear", b - swell);
    step(full, b, "InQuad", b);
    step(rest, std::min(b + settle, next), "OutQuad", next);
  }
  return steps;
}

// The finish's celebration, on the last beat as the line reaches the gate: a
// burst of the theme's lit colour over the gate and a light flaring up there
// as the line's front reaches that beat, and the camera, pulled back over the
// two beats before, arriving on it.
void AddCelebration(Json& objects, const CoursePlan& plan, const CourseOptions& options, const ThemeLook& look,
                    double beat) {
  const double last = CelebrationBeat(plan);
  Vec3 over = Along(plan, plan.finishSeconds, -4.0);
  over[1] += 3.0;
  Json light;
  light["type"] = 2;  // point
  light["color"] = C(look.accentLit);
  light["intensity"] = 0;
  light["range"] = 18;
  objects.push_back(
      Object("finish-light", "Finish Light", "scenery", V(over), Json::array({Component("Light", light)})));
  Json burst;
  burst["burstCount"] = 320;
  burst["lifetime"] = 1.6;
  burst["speed"] = 11;
  burst["size"] = 0.45;
  burst["startColor"] = C(look.accentLit);
  Json fade = C(look.accentLit);
  fade[3] = 0;
  burst["endColor"] = fade;
  burst["gravity"] = 4;
  burst["playOnCreate"] = false;
  burst["mesh"] = "Cube";
  burst["material"] = kCelebrationMaterial;
  objects.push_back(
      Object("finish-burst", "Finish Burst", "scenery", V(over), Json::array({Component("ParticleSystem", burst)})));

  Json play;
  play["target"] = "finish-burst";
  play["component"] = "ParticleSystem";
  play["operation"] = "Play";
  Json launcher;
  launcher["onTriggerEnter"] = Json::array({play});
  Json flare;
  flare["Light"] = "finish-light";
  flare["Type"] = 1;  // the changer's point
  flare["LightRange"] = 18;
  flare["LightColor"] = C(look.accentLit);
  flare["Intensity"] = 3;
  flare["shadowType"] = 0;
  flare["Ease"] = "OutQuad";
  flare["Time"] = R(beat / 2);
  // Acting in the frame nearest the beat: crossed in the step before it.
  Json celebrate = Volume(plan, "finish-beat", "Celebration", HalfStepBefore(NearestStep(last) - 1), 1.0,
                          Component("AnimationLauncher", launcher));
  celebrate["components"].push_back(Component("LightChanger", flare));
  objects.push_back(celebrate);

  const RigView view = CelebrationRig(plan, options);
  Json rig;
  rig["SetCamera"] = "rig";
  rig["NewRotate"] = V(view.pitch, view.yaw, 0);
  rig["NewDistance"] = view.distance;
  rig["NeedTime"] = R(2 * beat);
  objects.push_back(
      Volume(plan, "finish-camera", "Camera Trigger", last - 2 * beat, 0.0, Component("CameraTrigger", rig)));
}

}  // namespace

std::span<const Palette> ThemePalettes(Theme theme) { return LookOf(theme).palettes; }

Vec3 EyeOf(const Vec3& line, const RigView& rig) {
  // The rig's rotation (yaw after pitch) turns +z to its forward; the camera
  // stands `distance` behind the line along it.
  const double p = rig.pitch * kDegrees, y = rig.yaw * kDegrees;
  const Vec3 forward{std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
  Vec3 eye = line;
  for (int k = 0; k < 3; ++k) eye[k] -= forward[k] * rig.distance;
  return eye;
}

double CelebrationBeat(const CoursePlan& plan) {
  // At the win zone the camera stops following (and the rig with it), and a
  // second later the result screen comes up: the celebration is the last
  // beat the line still runs up to the gate on.
  double last = plan.finishSeconds;
  for (double b : plan.beats)
    if (b > plan.finishSeconds - 1.5 && b <= plan.finishSeconds) last = b;
  return last;
}

RigView CelebrationRig(const CoursePlan& plan, const CourseOptions& options) {
  RigView rig = plan.sections.empty() ? OpeningRig() : SectionRig(plan.sections.size() - 1, options);
  rig.pitch += 8;
  rig.yaw += 20;
  rig.distance += 5;
  return rig;
}

std::vector<RigView> RigViews(const CoursePlan& plan, const CourseOptions& options) {
  std::vector<RigView> views = {OpeningRig()};
  auto add = [&](const RigView& v) {
    if (std::none_of(views.begin(), views.end(), [&](const RigView& w) {
          return w.pitch == v.pitch && w.yaw == v.yaw && w.distance == v.distance;
        }))
      views.push_back(v);
  };
  for (size_t i = 0; i < plan.sections.size(); ++i) add(SectionRig(i, options));
  if (options.theme != Theme::None) add(CelebrationRig(plan, options));
  return views;
}

double DistanceTo(const PieceRoom& room, const Vec3& p) {
  const double across = std::max(0.0, std::hypot(p[0] - room.x, p[2] - room.z) - room.radius);
  const double up = std::max({0.0, room.bottom - p[1], p[1] - room.top});
  return std::hypot(across, up);
}

bool SegmentNear(const PieceRoom& room, const Vec3& a, const Vec3& b, double pad) {
  // Quick out: the segment's closest approach to a ball round the room.
  const Vec3 mid{room.x, (room.bottom + room.top) / 2, room.z};
  const double half = (room.top - room.bottom) / 2;
  const double ball = std::hypot(room.radius, half) + pad;
  Vec3 d, m;
  double dd = 0, dm = 0;
  for (int k = 0; k < 3; ++k) {
    d[k] = b[k] - a[k];
    m[k] = mid[k] - a[k];
    dd += d[k] * d[k];
    dm += d[k] * m[k];
  }
  const double u0 = dd > 0 ? std::clamp(dm / dd, 0.0, 1.0) : 0.0;
  Vec3 c;
  for (int k = 0; k < 3; ++k) c[k] = a[k] + d[k] * u0;
  if (std::hypot(c[0] - mid[0], c[1] - mid[1], c[2] - mid[2]) > ball) return false;
  // Then along the segment in steps of a quarter of the pad.
  const double length = std::sqrt(dd);
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (pad / 4))));
  for (int i = 0; i <= steps; ++i) {
    const double u = static_cast<double>(i) / steps;
    const Vec3 q{a[0] + d[0] * u, a[1] + d[1] * u, a[2] + d[2] * u};
    if (DistanceTo(room, q) < pad) return true;
  }
  return false;
}

void AddDressingAssets(Json& assets, Theme theme) {
  const ThemeLook& look = LookOf(theme);
  for (Json& asset : assets)
    if (asset["kind"] == "material" && asset["name"] == "Wall") asset["params"]["color"] = C(look.wall);
  std::vector<std::string> pieces;  // each once, though it may move in more than one way
  for (const Slot& s : look.slots)
    if (std::find(pieces.begin(), pieces.end(), s.piece) == pieces.end()) pieces.push_back(s.piece);
  for (const std::string& name : pieces) {
    const Json& piece = PieceOf(name);
    Json mesh;
    mesh["kind"] = "mesh";
    mesh["name"] = MeshName(name);
    mesh["file"] = piece["file"];
    assets.push_back(mesh);
    Json material;
    material["kind"] = "material";
    material["name"] = MaterialName(look, name);
    const Json& c = piece["color"];
    material["params"] = Json::object({{"color", C({c[0], c[1], c[2]})}});
    assets.push_back(material);
  }
  Json celebration;
  celebration["kind"] = "material";
  celebration["name"] = kCelebrationMaterial;
  celebration["params"] = Json::object({{"color", C(look.accentLit)}, {"unlit", true}});
  assets.push_back(celebration);
}

void AddDressing(Json& objects, const CoursePlan& plan, const CourseOptions& options) {
  const ThemeLook& look = LookOf(options.theme);
  const double beat = BeatSeconds(plan);
  objects.push_back(Object("scenery", "Scenery", std::nullopt, V(0, 0, 0)));

  const std::vector<Placed> placed = PlacePieces(plan, options, look);
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    const std::string id = "dress-" + std::to_string(i + 1);
    Json components =
        Json::array({Component("MeshRenderer", MeshOf(MeshName(p.slot->piece), MaterialName(look, p.slot->piece)))});
    if (p.slot->motion == Motion::Rise) {
      Json rise;
      rise["CheckObject"] = "line";
      rise["DownValue"] = kRiseDepth;
      rise["CheckDistance"] = 30;
      rise["Time"] = R(beat);
      components.push_back(Component("DistanceUp", rise));
    }
    Json o = Object(id, p.slot->piece, "scenery", V(p.foot), components);
    o["rotation"] = V(0, p.yaw, 0);
    o["scale"] = V(p.scale, p.scale, p.scale);
    objects.push_back(o);
    if (p.slot->motion == Motion::Spin || p.slot->motion == Motion::Sway) {
      // Set going on a beat two seconds before the line passes.
      const double at = TriggerBeat(plan, std::max(0.5, p.passSeconds - 2.0));
      if (at < 0) continue;
      Json chain;
      chain["AnimationObject"] = id;
      chain["Rotate"] = BeatSteps(p, beat);
      objects.push_back(Volume(plan, id + "-beat", "Beat", at, 1.0, Component("RatateMax", chain)));
    }
    if (p.slot->motion == Motion::Pulse || p.slot->motion == Motion::Pump) {
      const double at = TriggerBeat(plan, std::max(0.5, p.passSeconds - 2.0));
      if (at < 0) continue;
      const long zero = NearestStep(at);
      Json chain;
      chain["AnimationObject"] = id;
      chain["Sca"] = PulseSteps(p, plan, zero, beat);
      objects.push_back(Volume(plan, id + "-beat", "Beat", HalfStepBefore(zero), 1.0, Component("ScaleMax", chain)));
    }
  }

  AddCelebration(objects, plan, options, look, beat);

  // The accent piece glows and fades at the section changes, in turn.
  const Json& accent = PieceOf(look.accent);
  const std::array<double, 3> plain{accent["color"][0], accent["color"][1], accent["color"][2]};
  for (size_t i = 0; i < plan.sections.size(); ++i) {
    Json paint;
    paint["Material"] = MaterialName(look, look.accent);
    paint["OriginalColor"] = C(plain);
    paint["Color"] = C(i % 2 == 0 ? look.accentLit : plain);
    paint["Time"] = R(beat * 2);
    objects.push_back(Volume(plan, "accent-" + std::to_string(i + 1), "Accent", plan.sections[i], 0.0,
                             Component("MaterialColorChanger", paint)));
  }
}

}  // namespace vx::course
