// Levels dressed by theme, checked from the scene file itself: every piece of
// scenery keeps off the line's path and out of the camera's sight of the path
// ahead (the camera as the file's rig and camera triggers set it), the pieces
// spread over the whole course, some move on the song's beats, and the sky and
// fog take the theme's colours. The geometry here is the pieces' true boxes
// from the kit's catalogue, not the builder's own rooms.
#include "CourseBuilder.h"
#include "CourseDressing.h"
#include "CourseTesting.h"
#include "SceneJson.h"
#include "VornexProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>

namespace vx::course {
namespace {

namespace fs = std::filesystem;
using testing::SourceDir;

constexpr double kPi = 3.14159265358979323846;

Vec3 Of(const Json& v) { return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()}; }

// A placed piece: its catalogue box in its own frame, where it stands, its
// yaw and scale, how far it sinks before it rises, and whether it turns.
struct Piece {
  std::string id;
  Vec3 lo, hi, at;
  double yaw = 0, scale = 1, sink = 0;
  bool turns = false;
  Vec3 swell{1, 1, 1};  // the most a pulse grows it by, along each of its axes
};

// The point p in the piece's frame (undoing position, yaw and scale).
Vec3 Local(const Piece& piece, const Vec3& p) {
  const double dx = p[0] - piece.at[0], dy = p[1] - piece.at[1], dz = p[2] - piece.at[2];
  const double c = std::cos(piece.yaw * kPi / 180), s = std::sin(piece.yaw * kPi / 180);
  // The engine's yaw turns +z toward +x: x' = x cos + z sin, z' = -x sin + z cos; undo it.
  return {(dx * c - dz * s) / piece.scale, dy / piece.scale, (dx * s + dz * c) / piece.scale};
}

// The box it sweeps: down by its sink; a piece turning about its own z axis
// (a spinning gear, a swaying lantern or tree) fills the square its corners sweep.
void Box(const Piece& piece, Vec3& lo, Vec3& hi) {
  lo = piece.lo;
  hi = piece.hi;
  for (int k = 0; k < 3; ++k) lo[k] *= piece.swell[k], hi[k] *= piece.swell[k];
  if (piece.turns) {
    const double reach =
        std::hypot(std::max(std::abs(lo[0]), std::abs(hi[0])), std::max(std::abs(lo[1]), std::abs(hi[1])));
    lo = {-reach, -reach, lo[2]};
    hi = {reach, reach, hi[2]};
  }
  lo[1] -= piece.sink / piece.scale;
}

double DistanceToBox(const Piece& piece, const Vec3& p) {
  Vec3 lo, hi;
  Box(piece, lo, hi);
  const Vec3 q = Local(piece, p);
  double d2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double out = std::max({0.0, lo[k] - q[k], q[k] - hi[k]});
    d2 += out * out;
  }
  return std::sqrt(d2) * piece.scale;
}

// Whether the segment a-b passes through the piece's box (slabs, in its frame).
bool Crosses(const Piece& piece, const Vec3& a, const Vec3& b) {
  Vec3 lo, hi;
  Box(piece, lo, hi);
  const Vec3 p = Local(piece, a), q = Local(piece, b);
  double enter = 0, leave = 1;
  for (int k = 0; k < 3; ++k) {
    const double d = q[k] - p[k];
    if (std::abs(d) < 1e-12) {
      if (p[k] < lo[k] || p[k] > hi[k]) return false;
      continue;
    }
    double t0 = (lo[k] - p[k]) / d, t1 = (hi[k] - p[k]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

struct Rig {
  double pitch, yaw, distance;
};

Vec3 Eye(const Vec3& line, const Rig& rig) {
  const double p = rig.pitch * kPi / 180, y = rig.yaw * kPi / 180;
  return {line[0] - std::sin(y) * std::cos(p) * rig.distance, line[1] + std::sin(p) * rig.distance,
          line[2] - std::cos(y) * std::cos(p) * rig.distance};
}

struct Dressed {
  std::vector<Piece> pieces;
  std::vector<Rig> rigs;
  Json scene;
};

Dressed Read(const Json& scene) {
  std::ifstream in(SourceDir() / "content/scenery/kit.json");
  const Json kit = Json::parse(in);
  std::map<std::string, Json> byMesh;
  for (const auto& p : kit["pieces"]) byMesh["scenery/" + p["name"].get<std::string>()] = p;
  Dressed d;
  d.scene = scene;
  std::map<std::string, bool> turning;
  std::map<std::string, Vec3> largest;  // the largest scale a pulse gives each piece
  for (const auto& o : scene["objects"])
    for (const auto& c : o.value("components", Json::array())) {
      if (c["type"] == "RatateMax") turning[c["fields"]["AnimationObject"]] = true;
      if (c["type"] == "ScaleMax")
        for (const auto& step : c["fields"]["Sca"]) {
          Vec3& l = largest[c["fields"]["AnimationObject"]];
          for (int k = 0; k < 3; ++k) l[k] = std::max(l[k], step["Scale"][k].get<double>());
        }
      if (c["type"] == "CameraFollower") d.rigs.push_back({c["fields"]["Rotate"][0], c["fields"]["Rotate"][1], 0});
      if (c["type"] == "CameraTrigger")
        d.rigs.push_back({c["fields"]["NewRotate"][0], c["fields"]["NewRotate"][1], c["fields"]["NewDistance"]});
    }
  for (const auto& o : scene["objects"]) {
    if (o["id"] == "camera") d.rigs.front().distance = -o["position"][2].get<double>();
    for (const auto& c : o.value("components", Json::array())) {
      EXPECT_FALSE(o.value("parent", "") == "scenery" &&
                   c["type"].get<std::string>().find("Collider") != std::string::npos)
          << o["id"] << ": scenery never collides";
      if (c["type"] != "MeshRenderer") continue;
      const auto found = byMesh.find(c["fields"]["mesh"].get<std::string>());
      if (found == byMesh.end() || found->first == "scenery/water") continue;
      Piece p;
      p.id = o["id"];
      p.lo = Of(found->second["min"]);
      p.hi = Of(found->second["max"]);
      p.at = Of(o["position"]);
      p.yaw = o.value("rotation", Json::array({0, 0, 0}))[1];
      p.scale = o.value("scale", Json::array({1, 1, 1}))[0];
      p.turns = turning.count(p.id) > 0;
      if (const auto grown = largest.find(p.id); grown != largest.end())
        for (int k = 0; k < 3; ++k) p.swell[k] = std::max(1.0, grown->second[k] / p.scale);
      for (const auto& cc : o["components"])
        if (cc["type"] == "DistanceUp") p.sink = cc["fields"]["DownValue"];
      d.pieces.push_back(p);
    }
  }
  return d;
}

struct Case {
  const char* song;
  uint64_t seed;
  Style style;
  Theme theme;
  bool teleport;
};

TEST(CourseDressingTest, PiecesKeepOffThePathAndOutOfTheCamerasViewAhead) {
  const fs::path content = SourceDir() / "content";
  for (const Case& c : {Case{"morning-light", 1, Style::Stairs, Theme::Morning, false},
                        Case{"paper-lanterns", 2, Style::Winding, Theme::Lanterns, false},
                        Case{"red-engine", 3, Style::Winding, Theme::Machine, true},
                        Case{"neon-steps", 4, Style::Stairs, Theme::Machine, false}}) {
    SCOPED_TRACE(std::string(c.song) + " seed " + std::to_string(c.seed));
    const SongAnalysis song = AnalyseSong(content / "songs" / (std::string(c.song) + ".ogg"));
    CourseOptions options;
    options.seed = c.seed;
    options.style = c.style;
    options.theme = c.theme;
    options.teleport = c.teleport;
    options.clip = "songs/" + std::string(c.song) + ".ogg";
    const CoursePlan plan = PlanCourse(song, options);
    const Dressed d = Read(Json::parse(SceneText(LevelScene(plan, options))));
    ASSERT_GE(d.rigs.size(), 2u);
    ASSERT_FALSE(d.pieces.empty());

    std::vector<Vec3> path;
    for (double t = 0; t <= plan.finishSeconds + 1.0; t += 0.02) path.push_back(PositionAt(plan, t));
    // Off the path: the line's centre passes no piece nearer than two units.
    for (const Piece& p : d.pieces) {
      double nearest = 1e9;
      for (const Vec3& q : path) nearest = std::min(nearest, DistanceToBox(p, q));
      EXPECT_GE(nearest, 2.0) << p.id;
    }
    // Out of sight lines: from the camera, at each of its settings, to the
    // line and the next three seconds of its path, in perspective and orthographic.
    size_t crossed = 0;
    std::string first;
    for (size_t i = 0; i < path.size(); i += 5)
      for (const Rig& rig : d.rigs) {
        const Vec3 eye = Eye(path[i], rig);
        for (size_t k = 0; k <= 150 && i + k < path.size(); k += 10) {
          // The perspective sight line, and the orthographic one (parallel to
          // the view) that a blend to orthographic uses.
          const Vec3& target = path[i + k];
          const Vec3 back{target[0] + eye[0] - path[i][0], target[1] + eye[1] - path[i][1],
                          target[2] + eye[2] - path[i][2]};
          for (const Piece& p : d.pieces)
            if (Crosses(p, eye, target) || Crosses(p, back, target)) {
              if (first.empty()) first = p.id + " at " + std::to_string(i * 0.02) + " s";
              ++crossed;
            }
        }
      }
    EXPECT_EQ(crossed, 0u) << "first: " << first;

    // Spread over the whole course: no ten seconds of path without a piece near it.
    for (double from = 0; from + 10 < plan.finishSeconds; from += 10) {
      bool near = false;
      for (double t = from; t < from + 10 && !near; t += 0.5)
        for (const Piece& p : d.pieces) near |= DistanceToBox(p, PositionAt(plan, t)) < 30;
      EXPECT_TRUE(near) << "nothing beside the path from " << from << " s";
    }

    // On the beats: risers rise over a beat, turning pieces step once a beat.
    std::vector<double> gaps;
    for (size_t i = 1; i < song.beats.size(); ++i) gaps.push_back(song.beats[i] - song.beats[i - 1]);
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    const double beat = gaps[gaps.size() / 2];
    size_t risers = 0, chains = 0, accents = 0;
    for (const auto& o : d.scene["objects"])
      for (const auto& comp : o.value("components", Json::array())) {
        if (comp["type"] == "DistanceUp") {
          ++risers;
          EXPECT_NEAR(comp["fields"]["Time"].get<double>(), beat, 1e-3);
        }
        if (comp["type"] == "RatateMax") {
          ++chains;
          for (const auto& step : comp["fields"]["Rotate"])
            EXPECT_NEAR(step["PosTime"].get<double>() + step["WaitTime"].get<double>(), beat, 2e-3);
          // Set going as the line's front reaches it on a beat.
          double at = 0, best = 1e9;
          for (double t = 0; t < plan.finishSeconds; t += 1.0 / 240) {
            const Vec3 p = Along(plan, t, 1.0);
            const double off = std::hypot(p[0] - o["position"][0].get<double>(), p[2] - o["position"][2].get<double>());
            if (off < best) best = off, at = t;
          }
          double nearestBeat = 1e9;
          for (double b : song.beats) nearestBeat = std::min(nearestBeat, std::abs(b - at));
          EXPECT_LT(nearestBeat, 1.0 / 120) << o["id"];
        }
        accents += comp["type"] == "MaterialColorChanger" && o["name"] == "Accent";
      }
    EXPECT_GT(risers, 0u);
    EXPECT_GT(chains, 0u);
    EXPECT_EQ(accents, plan.sections.size());
  }
}

TEST(CourseDressingTest, ThemesColourTheSkyFogAndWallsAndLeaveUnthemedLevelsBare) {
  const fs::path content = SourceDir() / "content";
  const SongAnalysis song = AnalyseSong(content / "songs/morning-light.ogg");
  auto scene = [&](Theme theme) {
    CourseOptions options;
    options.theme = theme;
    options.clip = "songs/morning-light.ogg";
    return Json::parse(SceneText(LevelScene(PlanCourse(song, options), options)));
  };
  auto fog = [](const Json& s) {
    for (const auto& o : s["objects"])
      for (const auto& c : o.value("components", Json::array()))
        if (c["type"] == "Environment") return c["fields"]["fogColor"];
    return Json();
  };
  auto wall = [](const Json& s) {
    for (const auto& a : s["assets"])
      if (a["name"] == "Wall") return a["params"]["color"];
    return Json();
  };
  auto meshes = [](const Json& s) {
    size_t n = 0;
    for (const auto& a : s["assets"]) n += a["kind"] == "mesh";
    return n;
  };
  const Json bare = scene(Theme::None);
  EXPECT_EQ(meshes(bare), 0u);
  std::vector<Json> fogs = {fog(bare)}, walls = {wall(bare)};
  for (Theme theme : {Theme::Morning, Theme::Lanterns, Theme::Machine}) {
    const Json dressed = scene(theme);
    EXPECT_GT(meshes(dressed), 3u);
    for (const Json& f : fogs) EXPECT_NE(fog(dressed), f);
    for (const Json& w : walls) EXPECT_NE(wall(dressed), w);
    fogs.push_back(fog(dressed));
    walls.push_back(wall(dressed));
    // The sky behind is the fog's colour, so far pieces fade into it.
    for (const auto& o : dressed["objects"])
      if (o["id"] == "camera") {
        EXPECT_EQ(o["components"][0]["fields"]["backgroundColor"], fog(dressed));
      }
  }
}

// The played level, traced: pulsing pieces are at their fullest in the frame
// of a beat, every time; the finish celebrates its beat with the burst, the
// light and the camera; and the level still wins.
TEST(CourseDressingTest, PulsesPeakOnTheBeatsAndTheFinishCelebratesItsBeat) {
  testing::TempDir dir;
  const fs::path content = SourceDir() / "content";
  struct Case {
    const char* song;
    uint64_t seed;
    Style style;
    Theme theme;
    const char* pulsing;  // the piece traced
  };
  for (const Case& c : {Case{"morning-light", 9, Style::Stairs, Theme::Morning, "cloud"},
                        Case{"paper-lanterns", 10, Style::Winding, Theme::Lanterns, "paper-lantern"},
                        Case{"red-engine", 12, Style::Winding, Theme::Machine, "piston"}}) {
    SCOPED_TRACE(c.song);
    const SongAnalysis song = AnalyseSong(content / "songs" / (std::string(c.song) + ".ogg"));
    CourseOptions options;
    options.seed = c.seed;
    options.style = c.style;
    options.theme = c.theme;
    options.density = 2;
    options.clip = "songs/" + std::string(c.song) + ".ogg";
    const CoursePlan plan = PlanCourse(song, options);
    const Json scene = Json::parse(SceneText(LevelScene(plan, options)));
    const fs::path level = dir.path / "level.json";
    {
      std::ofstream out(level);
      out << scene.dump();
    }

    // The first three pieces with a pulse, by the name the runner finds them by.
    std::map<std::string, int> nth;
    std::vector<std::string> traced;
    std::map<std::string, std::string> nameOf;
    std::vector<std::string> chains;
    for (const auto& o : scene["objects"]) {
      nameOf[o["id"]] = o["name"].get<std::string>() + "#" + std::to_string(++nth[o["name"].get<std::string>()]);
      for (const auto& comp : o.value("components", Json::array()))
        if (comp["type"] == "ScaleMax") chains.push_back(comp["fields"]["AnimationObject"]);
    }
    for (const std::string& id : chains)
      if (nameOf[id].starts_with(c.pulsing) && traced.size() < 3) traced.push_back(nameOf[id]);
    ASSERT_EQ(traced.size(), 3u);

    std::vector<std::string> args = {level.string(),
                                     "--content",
                                     content.string(),
                                     "--input",
                                     (content / "scripts/course-autoplay.json").string(),
                                     "--seconds",
                                     std::to_string(static_cast<int>(song.seconds) + 3),
                                     "--set",
                                     "GuideTap.AutoPlay=true",
                                     "--field",
                                     "Line/MainLine.Win",
                                     "--trace",
                                     "Finish Light/Light.intensity",
                                     "--trace",
                                     "Camera Rig/rotation",
                                     "--report",
                                     (dir.path / "report.json").string()};
    for (const std::string& name : traced) args.insert(args.end(), {"--trace", name + "/scale"});
    const vx::test::Result run = vx::test::RunVornex(args, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json report = Json::parse(testing::Slurp(dir.path / "report.json"));
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    EXPECT_EQ(report["objects"]["Line"]["fields"]["MainLine.Win"], true);
    int start = -1, celebrated = -1;
    for (const auto& e : report["events"]) {
      if (e["event"] == "Line/MainLine.gameEvents.OnGameStart") start = e["frame"];
      if (e["event"] == "Celebration/AnimationLauncher.onTriggerEnter") celebrated = e["frame"];
    }
    ASSERT_GE(start, 0);
    const Json& trace = report["trace"];
    // Song time of a frame: the song starts with the run.
    auto songTime = [&](int frame) { return (frame - start) / 60.0; };
    auto nearestBeat = [&](double t) {
      double off = 1e9;
      for (double b : plan.beats) off = std::min(off, std::abs(b - t));
      return off;
    };

    for (const std::string& name : traced) {
      SCOPED_TRACE(name);
      const std::string key = name + "/scale";
      // Peaks: frames whose height stands above both neighbours by more than
      // float noise (a chain's still steps hold the rest scale).
      const double rest = trace[0]["values"][key][1];
      std::vector<int> peaks;
      for (size_t i = 1; i + 1 < trace.size(); ++i) {
        const double y = trace[i]["values"][key][1];
        if (y > rest * 1.05 && y > trace[i - 1]["values"][key][1].get<double>() + 1e-4 &&
            y >= trace[i + 1]["values"][key][1].get<double>())
          peaks.push_back(trace[i]["frame"]);
      }
      EXPECT_GE(peaks.size(), 8u);
      for (int frame : peaks) EXPECT_LE(nearestBeat(songTime(frame)), 1.0 / 60 + 1e-9) << "peak at frame " << frame;
    }

    // The celebration: on its beat (within a frame), the light flaring up after it, the camera there by then.
    const double beat = CelebrationBeat(plan);
    ASSERT_GE(celebrated, 0);
    EXPECT_LE(std::abs(songTime(celebrated) - beat), 1.0 / 60 + 1e-9);
    EXPECT_LE(nearestBeat(beat), 1e-9);
    double before = -1, after = -1;
    Json rig;
    for (const auto& t : trace) {
      const int f = t["frame"];
      if (f == celebrated - 1) before = t["values"]["Finish Light/Light.intensity"];
      if (f == celebrated + 30) after = t["values"]["Finish Light/Light.intensity"];
      if (f == celebrated) rig = t["values"]["Camera Rig/rotation"];
    }
    EXPECT_EQ(before, 0.0);
    EXPECT_GT(after, 2.5);
    const RigView want = CelebrationRig(plan, options);
    ASSERT_TRUE(rig.is_array());
    EXPECT_NEAR(rig[0].get<double>(), want.pitch, 0.5);
    EXPECT_NEAR(rig[1].get<double>(), want.yaw, 0.5);
  }
}

}  // namespace
}  // namespace vx::course
