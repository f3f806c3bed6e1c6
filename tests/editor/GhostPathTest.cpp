// The editor's ghost path is the path `vornex run` takes in autoplay, frame
// for frame, on every demo level; the built levels turn on the timeline's
// beats; a level whose line misses a turn ends its path there, with the reason.
#include "VornexTest.h"
#include "app/run/AutoplayPath.h"
#include "app/run/RunWorlds.h"
#include "editor/EditorWorld.h"
#include "editor/LiveScene.h"
#include "editor/PlaySession.h"
#include "editor/SceneDocument.h"
#include "editor/timeline/TimelineMarks.h"
#include "editor/timeline/TimelineSong.h"
#include "editor/timeline/TimelineState.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "game/Basic/MainLine.h"
#include "game/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using vx::editor::GhostPath;

class GhostPathTest : public vx::test::VornexTest {
 protected:
  static void SetUpTestSuite() { VornexTemplate::RegisterGameTypes(); }
  GhostPath Trace(const std::string& text) const {
    return vx::app::TraceAutoplay(text, content, vx::app::PlanHeadlessWorld);
  }
};

bool HasComponent(const Json& object, const std::string& type) {
  for (const Json& c : object.value("components", Json::array()))
    if (c.value("type", "") == type) return true;
  return false;
}

// The levels of the build list (a finish and guide markers), by file.
std::vector<fs::path> DemoLevels(const fs::path& content) {
  std::vector<fs::path> levels;
  const Json build = vx::test::ReadJson(content / "build.json");
  for (const Json& entry : build["scenes"]) {
    const fs::path file = content / entry.get<std::string>();
    const Json scene = vx::test::ReadJson(file);
    bool ending = false, guides = false;
    for (const Json& o : scene["objects"]) {
      ending |= HasComponent(o, "EndingInvokeTrigger");
      guides |= HasComponent(o, "GuideTap");
    }
    if (ending && guides) levels.push_back(file);
  }
  return levels;
}

using vx::editor::TurnFrames;

TEST_F(GhostPathTest, IsThePathOfTheRunnersAutoplayFrameForFrameOnEveryDemoLevel) {
  const std::vector<fs::path> levels = DemoLevels(content);
  ASSERT_GE(levels.size(), 4u);
  for (const fs::path& level : levels) {
    SCOPED_TRACE(level.filename().string());
    const GhostPath ghost = Trace(vx::test::ReadText(level));
    EXPECT_EQ(ghost.end, GhostPath::End::Won) << ghost.reason;
    EXPECT_EQ(ghost.endFrame + 1, ghost.positions.size());
    ASSERT_EQ(ghost.songTimes.size(), ghost.positions.size());
    const Json run =
        PlayScene(level.string(), {"--input", Script("course-autoplay.json"), "--set", "GuideTap.AutoPlay=true",
                                   "--frames", std::to_string(ghost.positions.size()), "--trace", "Line/position"});
    const Json& trace = run["trace"];
    ASSERT_EQ(trace.size(), ghost.positions.size());
    size_t differ = 0;
    for (size_t f = 0; f < trace.size(); ++f) {
      const Json& p = trace[f]["values"]["Line/position"];
      const vx::Vec3 ran(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
      if (ran != ghost.positions[f] && differ++ < 3)
        ADD_FAILURE() << "frame " << f << ": the run has the line at " << p.dump() << ", the ghost at ("
                      << ghost.positions[f].x << ", " << ghost.positions[f].y << ", " << ghost.positions[f].z << ")";
    }
    EXPECT_EQ(differ, 0u);
  }
}

TEST_F(GhostPathTest, TheBuiltLevelsTurnOnTheTimelinesBeats) {
  for (const char* name : {"morning-light", "paper-lanterns", "red-engine"}) {
    SCOPED_TRACE(name);
    const fs::path level = content / "scenes" / (std::string(name) + ".json");
    const GhostPath ghost = Trace(vx::test::ReadText(level));
    const vx::editor::TimelineSong song = vx::editor::LoadTimelineSong(vx::test::ReadJson(level), content);
    ASSERT_FALSE(song.grid.Empty()) << song.error;
    const std::vector<size_t> turns = TurnFrames(ghost);
    EXPECT_GT(turns.size(), 10u);
    for (size_t f : turns) {
      // The turn is made as the frame nearest its beat begins, the song where the frame before left it:
      // within half a frame of the beat, and a little for the clock.
      const double at = ghost.songTimes[f - 1];
      const double beat = song.grid.SecondsAt(std::round(song.grid.BeatAt(at)));
      EXPECT_LE(std::abs(at - beat), 0.5 / 60 + 1e-3) << "the turn in frame " << f << " at " << at << " s";
    }
  }
}

TEST_F(GhostPathTest, ALineThatMissesATurnEndsThePathWhereItWasLostWithTheReason) {
  Json scene = vx::test::ReadJson(content / "scenes/morning-light.json");
  // Without its guide markers the level does not turn itself: the line runs
  // on past the first corner into its wall.
  std::set<Json> guides;
  for (const Json& o : scene["objects"])
    if (HasComponent(o, "GuideTap")) guides.insert(o["id"]);
  Json kept = Json::array();
  for (const Json& o : scene["objects"])
    if (!guides.count(o["id"]) && !(o.contains("parent") && guides.count(o["parent"]))) kept.push_back(o);
  scene["objects"] = kept;
  const GhostPath ghost = Trace(scene.dump());
  EXPECT_EQ(ghost.end, GhostPath::End::Lost);
  EXPECT_EQ(ghost.endFrame + 1, ghost.positions.size());
  EXPECT_NE(ghost.reason.find("hit a wall at"), std::string::npos) << ghost.reason;
  // Lost at the first corner's wall, a few seconds in: the first turn of the full run comes before it.
  const GhostPath full = Trace(vx::test::ReadText(content / "scenes/morning-light.json"));
  const std::vector<size_t> turns = TurnFrames(full);
  ASSERT_FALSE(turns.empty());
  EXPECT_GT(ghost.endFrame, turns.front());
  EXPECT_LT(ghost.endFrame, turns.front() + 60);
}

TEST_F(GhostPathTest, ASceneTheReaderRefusesIsAnErrorNamingWhy) {
  try {
    Trace(R"({"objects": [{"id": 1, "name": "Line", "components": [{"type": "NoSuchType"}]}]})");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchType"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// The timeline plays the level again once an edit has settled, not while it
// goes on; the largest demo level's run takes well under the half second a
// level maker waits for the ghost; a song that cannot be read is said once.
TEST_F(GhostPathTest, TheTimelineMakesTheGhostAgainOnceAnEditSettled) {
  using Clock = vx::editor::TimelineState::Clock;
  const fs::path file = content / "scenes/red-engine.json";
  vx::editor::SceneDocument doc(file, vx::test::ReadText(file));
  vx::AssetLibrary assets(content);
  vx::editor::TimelineState timeline;
  timeline.simulate = [this](const std::string& text) { return Trace(text); };
  std::vector<std::string> console;
  const auto note = [&](std::string line) { console.push_back(std::move(line)); };
  const Clock::time_point t0 = Clock::now();
  const auto settled = t0 + vx::editor::TimelineState::kSettle;

  timeline.Update(doc, nullptr, content, assets, 0.016, note, t0);
  EXPECT_EQ(timeline.song.clip, "Song");
  EXPECT_FALSE(timeline.ghost);  // not before the level settled
  EXPECT_TRUE(timeline.Busy());
  timeline.Update(doc, nullptr, content, assets, 0.016, note, settled);
  ASSERT_TRUE(timeline.ghost);
  EXPECT_EQ(timeline.ghost->end, GhostPath::End::Won) << timeline.ghost->reason;
  EXPECT_LT(timeline.ghost->runSeconds, 0.5);
  EXPECT_FALSE(timeline.Busy());

  // An edit: the line's song is a clip whose file is not there (the scene
  // reader takes it, as a silent clip).
  Json scene = doc.Json();
  scene["assets"].push_back({{"kind", "clip"}, {"name", "Missing"}, {"file", "songs/not-there.ogg"}});
  for (Json& o : scene["objects"])
    if (o["name"] == "Line")
      for (Json& c : o["components"])
        if (c["type"] == "AudioSource") c["fields"]["Clip"] = "Missing";
  doc.SetText(scene.dump());
  const auto edited = settled + std::chrono::seconds(1);
  timeline.Update(doc, nullptr, content, assets, 0.016, note, edited);
  EXPECT_EQ(timeline.song.clip, "Missing");
  ASSERT_EQ(console.size(), 1u);
  EXPECT_NE(console[0].find("not-there.ogg: no such file"), std::string::npos) << console[0];
  EXPECT_EQ(timeline.ghostRevision + 1, doc.Revision());  // the old ghost stays until the edit settles
  timeline.Update(doc, nullptr, content, assets, 0.016, note, edited + vx::editor::TimelineState::kSettle / 2);
  EXPECT_NE(timeline.ghostRevision, doc.Revision());
  timeline.Update(doc, nullptr, content, assets, 0.016, note, edited + vx::editor::TimelineState::kSettle);
  EXPECT_EQ(timeline.ghostRevision, doc.Revision());
  EXPECT_TRUE(timeline.ghost);
  EXPECT_EQ(console.size(), 1u) << console.back();  // said once
}

}  // namespace

namespace {

// The marks of a level: every diamond, crown and the finish the line passes,
// each guide marker at its turn; a guide marker moved three frames' travel
// two frames' travel down the path makes its turn late, flagged off the beat.
class TimelineMarksTest : public GhostPathTest {
 protected:
  std::vector<vx::editor::TimelineMark> Marks(const Json& scene, GhostPath* ghost = nullptr) {
    const std::string text = scene.dump();
    const GhostPath path = Trace(text);
    if (ghost) *ghost = path;
    auto world = vx::editor::MakeEditorWorld(content, VornexTemplate::PlanGameWorld);
    vx::editor::LiveScene live(*world->world, world->assets);
    live.Rebuild(vx::editor::SceneDocument(dir / "level.json", text));
    return vx::editor::FindMarks(live, path, vx::editor::LoadTimelineSong(scene, content).grid);
  }
};

TEST_F(TimelineMarksTest, EveryPickupCrownTurnAndTheFinishIsMarkedWhenTheLineReachesIt) {
  const Json scene = vx::test::ReadJson(content / "scenes/red-engine.json");
  GhostPath ghost;
  const auto marks = Marks(scene, &ghost);
  std::map<std::string, size_t> kinds;
  for (const auto& m : marks) {
    ++kinds[m.kind];
    EXPECT_FALSE(m.flagged) << m.name << " at " << m.seconds << " s, " << m.offBeat << " s off";
    // The builder's turns come in the frame nearest their beat.
    if (m.turn) EXPECT_LE(std::abs(m.offBeat), 0.5 / 60 + 1e-3) << m.name << " at " << m.seconds << " s";
    EXPECT_LE(m.frame, ghost.endFrame);
  }
  EXPECT_EQ(kinds["Diamond"], 10u);
  EXPECT_EQ(kinds["CrownTrigger"], 3u);
  EXPECT_EQ(kinds["EndingInvokeTrigger"], 1u);
  // Each turn of the run is a guide marker's.
  std::set<size_t> guided;
  for (const auto& m : marks)
    if (m.kind == "GuideTap") guided.insert(m.frame);
  const std::vector<size_t> turns = TurnFrames(ghost);
  EXPECT_EQ(guided, std::set<size_t>(turns.begin(), turns.end()));
  EXPECT_TRUE(
      std::is_sorted(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; }));
}

TEST_F(TimelineMarksTest, AGuideMarkerMovedDownThePathTurnsLateAndIsFlagged) {
  Json scene = vx::test::ReadJson(content / "scenes/red-engine.json");
  GhostPath ghost;
  const auto marks = Marks(scene, &ghost);
  // The fourth turn's marker, moved two frames' travel the way the line comes (three would take the
  // line into the corner's wall before it turns).
  std::vector<vx::editor::TimelineMark> turns;
  for (const auto& m : marks)
    if (m.kind == "GuideTap") turns.push_back(m);
  ASSERT_GT(turns.size(), 4u);
  const auto& moved = turns[3];
  const vx::Vec3 step = ghost.positions[moved.frame - 1] - ghost.positions[moved.frame - 2];
  for (Json& o : scene["objects"])
    if (o["id"] == moved.id)
      for (int axis = 0; axis < 3; ++axis) o["position"][axis] = o["position"][axis].get<double>() + 2 * step[axis];
  const auto after = Marks(scene);
  // Before it every turn keeps its beat; it comes two frames later than it did, flagged. (The
  // turns after it come off their beats too: the line runs on beside its old path.)
  bool reached = false;
  for (const auto& m : after) {
    if (m.id == moved.id) {
      reached = true;
      EXPECT_TRUE(m.flagged);
      EXPECT_NEAR(m.offBeat, moved.offBeat + 2.0 / 60, 0.002);
      break;
    }
    EXPECT_FALSE(m.flagged) << m.name << " " << m.id;
  }
  EXPECT_TRUE(reached);
}

}  // namespace

namespace {

// "Play from here" puts the line where `vornex run --from` does, heading and
// running as it does there; a moment the level does not reach says why.
TEST_F(GhostPathTest, PlayFromHereStartsWhereTheRunnerStartsFromTheSameMoment) {
  const std::vector<double> taps = vx::editor::AutoplayTaps(content);
  ASSERT_EQ(taps.size(), 2u);
  for (const char* level : {"morning-light", "red-engine"})
    for (const double t : {5.0, 25.5}) {
      SCOPED_TRACE(testing::Message() << level << " at " << t << " s");
      const fs::path file = content / "scenes" / (std::string(level) + ".json");
      vx::editor::PlaySession play(vx::editor::SceneDocument(file, vx::test::ReadText(file)), content,
                                   VornexTemplate::PlanGameWorld);
      play.StartFrom(t, taps);
      const auto* line = play.GetWorld().FindFirst<VornexTemplate::Basic::MainLine>();
      ASSERT_NE(line, nullptr);
      const Json put = PlayScene(level, {"--from", std::to_string(t), "--frames", "0"})["from"];
      const vx::Vec3 at = line->GetTransform().Position();
      const vx::Vec3 ran(put["position"][0].get<float>(), put["position"][1].get<float>(),
                         put["position"][2].get<float>());
      EXPECT_LE(glm::distance(at, ran), line->mainObjects.Speed * 5.0f / 60.0f + 1e-3f);
      EXPECT_EQ(Json({line->mainObjects.Forward.x, line->mainObjects.Forward.y, line->mainObjects.Forward.z}),
                put["heading"]);
      EXPECT_EQ(line->mainObjects.Speed, put["speed"].get<float>());
    }
  const fs::path file = content / "scenes/morning-light.json";
  vx::editor::PlaySession play(vx::editor::SceneDocument(file, vx::test::ReadText(file)), content,
                               VornexTemplate::PlanGameWorld);
  try {
    play.StartFrom(500, taps);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("was won at"), std::string::npos) << e.what();
  }
}

}  // namespace
