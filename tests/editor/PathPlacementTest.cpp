// Placing by time: a new object where the ghost run's line is at a moment,
// turned to its heading; a guide marker placed there turns the line there; an
// object carried along the path is met at its new moment. Each is one undo step.
#include "VornexTest.h"
#include "app/run/AutoplayPath.h"
#include "app/run/RunWorlds.h"
#include "editor/EditorSession.h"
#include "editor/EditorWorld.h"
#include "editor/LiveScene.h"
#include "editor/SceneDocument.h"
#include "editor/timeline/PathPlacement.h"
#include "editor/timeline/TimelineMarks.h"
#include "editor/timeline/TimelineSong.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "game/Basic/GuideTapMaker.h"
#include "game/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::editor::GhostPath;
using vx::editor::PathThing;

// A path that stands two frames, runs along +z, turns to +x, leaps (a teleport) and runs on along +x.
GhostPath Corner() {
  GhostPath path;
  const std::vector<vx::Vec3> at = {{0, 0, 0},       {0, 0, 0},       {0, 0, 0.1f}, {0, 0, 0.2f},
                                    {0.1f, 0, 0.2f}, {0.2f, 0, 0.2f}, {5, 0, 0.2f}, {5.1f, 0, 0.2f}};
  for (size_t f = 0; f < at.size(); ++f) {
    path.positions.push_back(at[f]);
    path.songTimes.push_back(static_cast<double>(f));
  }
  return path;
}

TEST(PathHeadingTest, IsTheLinesStepOnTheGroundAtTheMoment) {
  const GhostPath path = Corner();
  const struct {
    double seconds;
    float heading;
  } cases[] = {
      {0.0, 0},   // standing: the step it makes next
      {2.5, 0},   // along +z
      {3.5, 90},  // along +x
      {5.5, 90},  // a leap has no heading: the next step's
      {-1.0, 0},  // before the run
  };
  for (const auto& c : cases) {
    const auto heading = path.HeadingAt(c.seconds);
    ASSERT_TRUE(heading) << c.seconds;
    EXPECT_NEAR(*heading, c.heading, 1e-3) << c.seconds;
  }
  GhostPath standing;
  standing.positions = {{1, 0, 1}, {1, 0, 1}};
  standing.songTimes = {0, 1};
  EXPECT_FALSE(standing.HeadingAt(0));
}

class PathPlacementTest : public vx::test::VornexTest {
 protected:
  static void SetUpTestSuite() { VornexTemplate::RegisterGameTypes(); }
  GhostPath Trace(const std::string& text) const {
    return vx::app::TraceAutoplay(text, content, vx::app::PlanHeadlessWorld);
  }
  fs::path Level() const { return content / "scenes/red-engine.json"; }
  // A beat halfway along the run's longest straight stretch between two turns.
  double StraightBeat(const GhostPath& path, const vx::editor::BeatGrid& grid) const {
    const auto turns = vx::editor::TurnFrames(path);
    double middle = 0, longest = 0;
    for (size_t i = 0; i + 1 < turns.size(); ++i)
      if (const double gap = path.songTimes[turns[i + 1]] - path.songTimes[turns[i]]; gap > longest) {
        longest = gap;
        middle = path.songTimes[turns[i]] + gap / 2;
      }
    return grid.Snap(middle, 1);
  }
};

// The object at `index` of the scene's objects.
Json ObjectAt(const std::string& text, size_t index) { return Json::parse(text)["objects"][index]; }

vx::Vec3 VectorOf(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

// The middle of the first stretch between two turns whose heading is a quarter turn off `heading`.
double CrossStretch(const GhostPath& path, float heading) {
  const auto turns = vx::editor::TurnFrames(path);
  for (size_t i = 0; i + 1 < turns.size(); ++i) {
    const double middle = (path.songTimes[turns[i]] + path.songTimes[turns[i + 1]]) / 2;
    if (std::abs(std::remainder(*path.HeadingAt(middle) - heading, 180.0f)) > 45.0f) return middle;
  }
  return 0;
}

TEST_F(PathPlacementTest, APlacedThingStandsWhereTheLineIsTurnedToItsHeadingInOneUndoStep) {
  const std::string text = vx::test::ReadText(Level());
  const GhostPath path = Trace(text);
  const auto grid = vx::editor::LoadTimelineSong(Json::parse(text), content).grid;
  auto world = vx::editor::MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
  vx::editor::EditorSession session(vx::editor::SceneDocument(dir / "level.json", text), *world->world, world->assets);
  // On both of the line's headings: a turn that comes out right on one alone is no turn.
  const double straight = StraightBeat(path, grid);
  const double across = grid.Snap(CrossStretch(path, *path.HeadingAt(straight)), 1);
  ASSERT_GT(across, 0);
  for (const double at : {straight, across}) {
    const vx::Vec3 line = path.At(at);
    const float heading = *path.HeadingAt(at);
    const vx::Vec3 travel = glm::normalize(path.positions[path.FrameAt(at) + 1] - path.positions[path.FrameAt(at)]);
    const vx::Vec3 drop{0, VornexTemplate::Basic::GuideTapMaker::kDropDepth, 0};
    const struct {
      PathThing what;
      vx::Vec3 position;
      vx::Vec3 along;      // this local axis of the new object points the way the line runs
      const char* source;  // the template it is a copy of; none for a primitive
    } cases[] = {
        {{PathThing::Kind::Primitive, "Cube", {}}, line, vx::kForward, nullptr},
        {{PathThing::Kind::Template, {}, "gemBurst"}, line, vx::kForward, "Diamond Burst"},
        // As the maker (half a unit ahead on the line) drops one half a frame before: lying flat, its local
        // +y along the way.
        {{PathThing::Kind::GuideMarker, {}, {}},
         path.At(at - 0.5 / GhostPath::kFps) + travel * 0.5f - drop,
         vx::kUp,
         "Guide Tap"},
    };
    for (const auto& c : cases) {
      const auto outcome = session.Apply([&] { return PlaceOnPath(session.Document(), path, at, c.what); });
      ASSERT_TRUE(outcome.applied) << outcome.message;
      // The new object's root comes after the scene's objects (a template's own children after it).
      const Json placed = ObjectAt(session.Document().Text(), Json::parse(text)["objects"].size());
      if (c.source) EXPECT_EQ(placed["name"], c.source);
      EXPECT_FALSE(placed.contains("parent"));
      EXPECT_TRUE(vx::Approximately(VectorOf(placed["position"]), c.position)) << placed["position"];
      const vx::Vec3 axis = vx::FromEuler(VectorOf(placed["rotation"])) * c.along;
      EXPECT_NEAR(glm::dot(axis, travel), 1.0f, 1e-4f) << placed["rotation"] << " heading " << heading;
      ASSERT_TRUE(session.Undo());
      EXPECT_EQ(session.Document().Text(), text);
    }
  }
}

TEST_F(PathPlacementTest, AGuideMarkerPlacedOnABeatTurnsTheLineThere) {
  const std::string text = vx::test::ReadText(Level());
  const GhostPath path = Trace(text);
  const auto grid = vx::editor::LoadTimelineSong(Json::parse(text), content).grid;
  const double at = StraightBeat(path, grid);
  const vx::editor::SceneDocument doc(dir / "level.json", text);
  const std::string placed = PlaceOnPath(doc, path, at, {PathThing::Kind::GuideMarker, {}, {}}).text;
  const GhostPath after = Trace(placed);
  // Its mark is a turn on the beat, as close as the builder's own.
  auto world = vx::editor::MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
  vx::editor::LiveScene live(*world->world, world->assets);
  live.Rebuild(vx::editor::SceneDocument(dir / "level.json", placed));
  const Json id = ObjectAt(placed, Json::parse(text)["objects"].size())["id"];
  bool met = false;
  for (const auto& m : vx::editor::FindMarks(live, after, grid))
    if (m.id == id) {
      met = true;
      EXPECT_TRUE(m.turn);
      // As the builder's own turns: within half a frame of the beat.
      EXPECT_LE(std::abs(m.offBeat), 0.5 / GhostPath::kFps + 1e-3) << m.seconds << " s, placed at " << at;
    }
  EXPECT_TRUE(met);
  std::optional<double> turned;
  for (size_t f : vx::editor::TurnFrames(after))
    if (after.songTimes[f] > at - 0.2) {
      turned = after.songTimes[f];
      break;
    }
  ASSERT_TRUE(turned);
  // The run's first step on the new heading ends within a frame of the moment.
  EXPECT_NEAR(*turned, at, 1.0 / GhostPath::kFps + 1e-3);
}

TEST_F(PathPlacementTest, RefusedWithoutAHeadingOrAMarkerTemplate) {
  const std::string text = vx::test::ReadText(Level());
  const vx::editor::SceneDocument doc(dir / "level.json", text);
  GhostPath standing;
  standing.positions = {{1, 0, 1}, {1, 0, 1}};
  standing.songTimes = {0, 1};
  EXPECT_THROW(PlaceOnPath(doc, standing, 0.5, {PathThing::Kind::Primitive, "Cube", {}}), vx::editor::EditRefused);
  Json scene = Json::parse(text);
  for (Json& o : scene["objects"])
    for (Json& c : o.value("components", Json::array()))
      if (c["type"] == "GuideTapMaker") o["components"] = Json::array();
  const vx::editor::SceneDocument noMaker(dir / "level.json", scene.dump());
  try {
    PlaceOnPath(noMaker, Corner(), 2.5, {PathThing::Kind::GuideMarker, {}, {}});
    ADD_FAILURE() << "placed a guide marker without a maker";
  } catch (const vx::editor::EditRefused& e) {
    EXPECT_NE(std::string(e.what()).find("GuideTapMaker"), std::string::npos) << e.what();
  }
}

// A diamond (under the course's object) dragged a beat later is met a beat later, still on the line's way.
TEST_F(PathPlacementTest, AnObjectCarriedAlongThePathIsMetAtItsNewMoment) {
  const std::string text = vx::test::ReadText(Level());
  const GhostPath path = Trace(text);
  const Json scene = Json::parse(text);
  const auto grid = vx::editor::LoadTimelineSong(scene, content).grid;
  auto world = vx::editor::MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
  vx::editor::EditorSession session(vx::editor::SceneDocument(dir / "level.json", text), *world->world, world->assets);
  const auto marks = vx::editor::FindMarks(session.Live(), path, grid);
  const auto turns = vx::editor::TurnFrames(path);
  // The first diamond with two beats of straight run after it.
  const vx::editor::TimelineMark* diamond = nullptr;
  for (const auto& m : marks) {
    if (m.kind != "Diamond") continue;
    const double later = grid.SecondsAt(grid.BeatAt(m.seconds) + 2);
    bool straight = true;
    for (size_t f : turns) straight &= !(path.songTimes[f] > m.seconds - 0.1 && path.songTimes[f] < later + 0.1);
    if (straight) {
      diamond = &m;
      break;
    }
  }
  ASSERT_NE(diamond, nullptr);
  // A beat later on the straight, and onto the beat of the next turn after it (where the line's heading changes).
  double nextTurn = 0;
  for (const auto& m : marks)
    if (m.turn && m.seconds > diamond->seconds + 0.1) {
      nextTurn = grid.Snap(m.seconds, 1);
      break;
    }
  ASSERT_GT(nextTurn, 0);
  const Json id = diamond->id;
  const double from = diamond->seconds;
  for (const double to : {grid.Snap(grid.SecondsAt(grid.BeatAt(from) + 1), 1), nextTurn}) {
    const auto outcome =
        session.Apply([&] { return MoveAlongPath(session.Document(), session.Live(), path, id, from, to); });
    ASSERT_TRUE(outcome.applied) << outcome.message;
    const GhostPath after = Trace(session.Document().Text());
    bool met = false;
    for (const auto& m : vx::editor::FindMarks(session.Live(), after, grid))
      if (m.id == id) {
        met = true;
        EXPECT_NEAR(m.seconds, to, 1.0 / GhostPath::kFps + 1e-3);
      }
    EXPECT_TRUE(met) << "moved to " << to;
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(session.Document().Text(), text);
  }
}

// Carried along a path under a turned parent: the object keeps its place beside the line and turns with it,
// as the rebuilt scene shows it in the world.
TEST_F(PathPlacementTest, AnObjectUnderATurnedParentKeepsItsPlaceBesideTheLine) {
  // Along +z, one unit a second, for two seconds; then along +x.
  GhostPath path;
  for (int f = 0; f <= 40; ++f) {
    path.positions.push_back(f <= 20 ? vx::Vec3(0, 0, 0.1f * f) : vx::Vec3(0.1f * (f - 20), 0, 2));
    path.songTimes.push_back(f * 0.1);
  }
  // The box stands a unit to the side of the path's first leg, at (1, 0, 0.5), facing +x; the line passes
  // closest to it at 0.5 s.
  const Json scene = {{"objects",
                       {{{"id", 1}, {"name", "Course"}, {"position", {1, 0, 0}}, {"rotation", {0, 90, 0}}},
                        {{"id", 2}, {"name", "Box"}, {"parent", 1}, {"position", {-0.5, 0, 0}}}}}};
  const struct {
    double from, to;
    vx::Vec3 world;  // where the box ends up
    vx::Vec3 forward;
  } cases[] = {
      // Met at 0.3 s (ahead of the line), then at 0.5 s: two tenths on.
      {0.3, 0.5, {1, 0, 0.7f}, {1, 0, 0}},
      // Met 2.2 s, passed closest at 2.4 s, on the leg along +x: its offset turns a quarter with the line.
      {0.3, 2.2, {0.4f, 0, 1}, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    auto world = vx::editor::MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
    vx::editor::EditorSession session(vx::editor::SceneDocument(dir / "level.json", scene.dump()), *world->world,
                                      world->assets);
    const auto outcome =
        session.Apply([&] { return MoveAlongPath(session.Document(), session.Live(), path, 2, c.from, c.to); });
    ASSERT_TRUE(outcome.applied) << outcome.message;
    const vx::Transform& box = session.Live().Find(2)->GetTransform();
    EXPECT_TRUE(vx::Approximately(box.Position(), c.world))
        << c.to << ": " << box.Position().x << " " << box.Position().y << " " << box.Position().z;
    EXPECT_NEAR(glm::dot(box.Forward(), c.forward), 1.0f, 1e-4f) << c.to;
  }
}

}  // namespace
