#include "editor/timeline/TimelineMarks.h"

#include "editor/LiveScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/Basic/MainLine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vx::editor {

namespace {

struct Box {
  Vec3 low{0.0f}, high{0.0f};
  bool Overlaps(const Box& o) const {
    return low.x <= o.high.x && o.low.x <= high.x && low.y <= o.high.y && o.low.y <= high.y && low.z <= o.high.z &&
           o.low.z <= high.z;
  }
};

// The collider's volume in the world, as an axis-aligned box round it.
Box WorldBox(const Collider& collider) {
  const Transform& t = collider.GetTransform();
  const ColliderGeometry g = collider.Geometry(t.WorldScale());
  const Vec3 half = g.kind == ColliderGeometry::Kind::Box ? g.halfExtents : Vec3(g.radius);
  Box box{Vec3(INFINITY), Vec3(-INFINITY)};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    const Vec3 p = t.Position() + t.Rotation() * (g.center + corner);
    box.low = glm::min(box.low, p);
    box.high = glm::max(box.high, p);
  }
  return box;
}

// What answers the line on a trigger's object, those that turn it first.
constexpr std::array<const char*, 2> kTurns = {"GuideTap", "ChangeDirection"};
constexpr std::array<const char*, 4> kNotAnAnswer = {"BoxCollider", "SphereCollider", "MeshRenderer", "Rigidbody"};

std::string Answering(const SceneObject& object, bool* turn) {
  std::string first;
  for (const auto& c : object.Components()) {
    const std::string& name = c->Type().name;
    if (std::find(kTurns.begin(), kTurns.end(), name) != kTurns.end()) {
      *turn = true;
      return name;
    }
    if (first.empty() && std::find(kNotAnAnswer.begin(), kNotAnAnswer.end(), name) == kNotAnAnswer.end()) first = name;
  }
  *turn = false;
  return first.empty() ? "Trigger" : first;
}

}  // namespace

std::vector<TimelineMark> FindMarks(const LiveScene& scene, const GhostPath& path, const BeatGrid& grid,
                                    double tolerance) {
  std::vector<TimelineMark> marks;
  World& world = scene.GetWorld();
  const auto* line = world.FindFirst<VornexTemplate::Basic::MainLine>();
  if (!line || path.Empty()) return marks;
  // The line's own box about each place of the path (it turns only about its upright axis).
  Vec3 half(0.5f);
  if (const Collider* own = line->Object().GetComponent<BoxCollider>()) {
    const Box b = WorldBox(*own);
    half = (b.high - b.low) * 0.5f;
  }
  const std::vector<size_t> turns = TurnFrames(path);
  const size_t frames = std::min(path.positions.size(), path.endFrame + 1);
  std::vector<const Collider*> triggers;
  for (const Collider* c : world.FindAll<BoxCollider>()) triggers.push_back(c);
  for (const Collider* c : world.FindAll<SphereCollider>()) triggers.push_back(c);
  for (const Collider* collider : triggers) {
    const SceneObject& object = collider->Object();
    if (!collider->IsTrigger || !object.ActiveInHierarchy() || &object == &line->Object()) continue;
    const nlohmann::json id = scene.IdOf(object);
    if (id.is_null()) continue;  // made at run time: nothing of the document to select
    const Box box = WorldBox(*collider);
    size_t f = 0;
    while (f < frames && !box.Overlaps({path.positions[f] - half, path.positions[f] + half})) ++f;
    if (f == frames) continue;
    TimelineMark mark;
    mark.id = id;
    mark.name = object.Name();
    mark.kind = Answering(object, &mark.turn);
    // A turn is made where the line's front crosses the marker, a few frames
    // into its volume; a line that does not turn there only passed it.
    if (mark.turn) {
      const auto next = std::lower_bound(turns.begin(), turns.end(), f);
      mark.turn = next != turns.end() && *next < f + GhostPath::kFps;
      if (mark.turn) f = *next;
    }
    mark.frame = f;
    mark.seconds = path.songTimes[f > 0 ? f - 1 : 0];
    if (mark.turn && !grid.Empty()) {
      mark.offBeat = mark.seconds - grid.SecondsAt(std::round(grid.BeatAt(mark.seconds)));
      mark.flagged = std::abs(mark.offBeat) > tolerance;
    }
    marks.push_back(std::move(mark));
  }
  std::stable_sort(marks.begin(), marks.end(),
                   [](const TimelineMark& a, const TimelineMark& b) { return a.frame < b.frame; });
  return marks;
}

}  // namespace vx::editor
