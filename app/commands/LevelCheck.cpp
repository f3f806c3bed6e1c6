/*
 * Inspects a loaded world for faults that would spoil a level and collects them as findings,
 * without changing the world. LintLevel looks for the line first and stops there if the world has
 * none; otherwise it runs the checks one after another, each appending to the same LevelLint. The
 * checks are independent, so one fault does not hide those of the next check. Most rest on the
 * same collider helpers, which count enabled colliders only.
 */
#include "app/commands/LevelCheck.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/AssetLibrary.h"
#include "game/Basic/GuideTap.h"
#include "game/Basic/MainLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace vx::app {

namespace {

using VornexTemplate::Basic::GuideTap;
using VornexTemplate::Basic::MainLine;

constexpr const char* kWall = "Wall";

struct Box {
  Vec3 min, max;
};

// The collider's world box: its shape after the object's scale, turned by the object's rotation.
Box WorldBox(const Collider& c) {
  const Transform& t = c.GetTransform();
  const ColliderGeometry g = c.Geometry(t.WorldScale());
  const Quat r = t.Rotation();
  const Vec3 centre = t.Position() + r * g.center;
  Vec3 half{g.radius};
  if (g.kind == ColliderGeometry::Kind::Box) {
    const Vec3 ax = r * Vec3(g.halfExtents.x, 0, 0), ay = r * Vec3(0, g.halfExtents.y, 0),
               az = r * Vec3(0, 0, g.halfExtents.z);
    half = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
            std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  }
  return {centre - half, centre + half};
}

std::string Named(const SceneObject& o) {
  return fmt::format("{}\"{}\"", o.IsTemplate() ? "template " : "object ", o.Name());
}

// Visits parents before children, roots before templates. An object being destroyed is skipped
// with everything below it; inactive objects are visited.
void ForEachObject(const World& world, const std::function<void(const SceneObject&)>& visit) {
  std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
    if (o.IsDestroying()) return;
    visit(o);
    for (size_t i = 0; i < o.ChildCount(); ++i) walk(o.Child(i));
  };
  for (size_t i = 0; i < world.RootCount(); ++i) walk(world.Root(i));
  for (size_t i = 0; i < world.TemplateCount(); ++i) walk(world.Template(i));
}

// A disabled collider is left out, so an object with nothing else counts as having none. The
// pointers are borrowed from the object.
std::vector<const Collider*> CollidersOf(const SceneObject& o) {
  std::vector<const Collider*> out;
  for (const auto& c : o.Components())
    if (const auto* collider = dynamic_cast<const Collider*>(c.get()); collider && collider->Enabled())
      out.push_back(collider);
  return out;
}

// One solid collider is enough; trigger volumes beside it do no harm.
bool HasSolidCollider(const SceneObject& o) {
  const auto colliders = CollidersOf(o);
  return std::any_of(colliders.begin(), colliders.end(), [](const Collider* c) { return !c->IsTrigger; });
}

// The two tests are separate, so a line lacking both parts gets two findings.
void CheckLine(const MainLine& line, LevelLint& out) {
  const SceneObject& o = line.Object();
  if (!o.GetComponent<Rigidbody>())
    out.findings.push_back(
        {true, fmt::format("the line ({}) has no Rigidbody: it neither falls nor touches anything", Named(o))});
  if (!HasSolidCollider(o))
    out.findings.push_back({true, fmt::format("the line ({}) has no solid collider (a BoxCollider without IsTrigger): "
                                              "it falls through the floor and no \"Wall\" can stop it",
                                              Named(o))});
}

// Templates and inactive walls are checked too, as they may come into play later.
void CheckWalls(const World& world, LevelLint& out) {
  ForEachObject(world, [&](const SceneObject& o) {
    if (o.Tag() != kWall || HasSolidCollider(o)) return;
    out.findings.push_back(
        {true, fmt::format("{} is tagged \"Wall\" but has no solid collider: the line passes "
                           "through it{}",
                           Named(o), CollidersOf(o).empty() ? "" : " (its colliders are trigger volumes)")});
  });
}

// The course is every solid static collider the line may stand on: not a "Wall",
// not the line's own, not one that moves with a rigid body. A "Wall" whose top is
// below the lowest of them all ends a fall where it covers them from below.
void CheckKillFloor(const World& world, const MainLine& line, LevelLint& out) {
  // Does not use ForEachObject: templates and inactive objects hold nothing up at the start, so
  // they count neither as course nor as floor.
  std::vector<Box> ground, floors;
  for (size_t i = 0; i < world.RootCount(); ++i) {
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
      if (o.IsDestroying() || !o.ActiveInHierarchy()) return;
      if (&o != &line.Object() && !o.GetComponent<Rigidbody>())
        for (const Collider* c : CollidersOf(o)) {
          if (c->IsTrigger) continue;
          (o.Tag() == kWall ? floors : ground).push_back(WorldBox(*c));
        }
      for (size_t k = 0; k < o.ChildCount(); ++k) walk(o.Child(k));
    };
    walk(world.Root(i));
  }
  // Only a note, not a fault. Returning here also keeps the sampling below from running on bounds
  // that no box has set.
  if (ground.empty()) {
    out.findings.push_back({false, "no course to stand on: no solid collider besides the line and the walls"});
    return;
  }
  float lowestTop = std::numeric_limits<float>::max();
  // Starts inside out, so the first box replaces both corners. lowest() is needed for the maximum,
  // since min() of a float is the smallest positive value and would spoil a course at negative
  // coordinates.
  Box course{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
  for (const Box& b : ground) {
    lowestTop = std::min(lowestTop, b.max.y);
    course.min = glm::min(course.min, b.min);
    course.max = glm::max(course.max, b.max);
  }
  // Drops walls that stand beside or on the course. With course tops at 0 and -3, lowestTop is -3:
  // a wall topped at 2 or at exactly -3 goes, one at -10 stays.
  std::erase_if(floors, [&](const Box& b) { return b.max.y >= lowestTop; });
  // Sample the course's outline from above, at most 200 points a side.
  const float stepX = std::max(0.5f, (course.max.x - course.min.x) / 200.0f);
  const float stepZ = std::max(0.5f, (course.max.z - course.min.z) / 200.0f);
  // The step is clamped to the far edge and the exit test sits at the end of the body, so the edge
  // itself is sampled. A span from 0 to 1.2 gives 0, 0.5, 1 and 1.2; a span of no width still
  // gives one point.
  for (float x = course.min.x;; x = std::min(x + stepX, course.max.x)) {
    for (float z = course.min.z;; z = std::min(z + stepZ, course.max.z)) {
      // Any one floor will do for a point, so several walls may cover the course between them.
      // Height no longer matters, as the floors left are all low enough.
      const bool caught = std::any_of(floors.begin(), floors.end(), [&](const Box& f) {
        return x >= f.min.x && x <= f.max.x && z >= f.min.z && z <= f.max.z;
      });
      if (!caught) {
        out.findings.push_back(
            {true, fmt::format("no \"Wall\" below the course at x {:.1f}, z {:.1f}: a line that falls off there falls "
                               "for ever (put a \"Wall\" with a solid collider under the whole course, its top below "
                               "y {:.2f}; the course spans x {:.1f} to {:.1f}, z {:.1f} to {:.1f})",
                               x, z, lowestTop, course.min.x, course.max.x, course.min.z, course.max.z)});
        // One gap is enough: going on would add a finding for every uncovered sample.
        return;
      }
      if (z >= course.max.z) break;
    }
    if (x >= course.max.x) break;
  }
}

// A missing song is a note, as a level can be played without one; a clip of no length is a fault.
// songSeconds is set only when neither applies.
void CheckSong(const MainLine& line, LevelLint& out) {
  const AudioSource* song = line.start_audio.Get();
  const AudioClip* clip = song ? song->Clip.Get() : nullptr;
  if (!clip) {
    out.findings.push_back({false,
                            "the line has no song (MainLine.start_audio and its Clip): the percentage "
                            "follows no music"});
    return;
  }
  if (clip->Length() <= 0.0) {
    out.findings.push_back(
        {true, fmt::format("the song \"{}\" cannot be read (its error line is above): the level plays silent and the "
                           "percentage never rises",
                           clip->Name())});
    return;
  }
  out.songSeconds = clip->Length();
}

// A model that cannot be read loads as the placeholder cube with one error
// line, so the level still loads; the check names the file to mend.
void CheckMeshFiles(const World& world, LevelLint& out) {
  const AssetLibrary* assets = world.Get<AssetLibrary>();
  if (!assets) return;
  for (const std::string& name : assets->Names(Mesh::kAssetKind)) {
    const Mesh* mesh = assets->Get<Mesh>(name);
    const AssetSource* source = mesh ? assets->SourceOf(*mesh) : nullptr;
    // The order matters: without a mesh, source is null too, so the placeholder test never follows
    // a null pointer. Meshes that name no file are passed over.
    if (!source || !source->file || !mesh->IsPlaceholder()) continue;
    std::error_code ec;
    // With an error code, exists() reports a failure as false instead of throwing, so an
    // unreachable file is described as one that does not exist.
    const bool exists = source->resolvedFile && std::filesystem::exists(*source->resolvedFile, ec);
    out.findings.push_back(
        {true, fmt::format("the mesh \"{}\" names the file \"{}\", which {}: it draws as a cube", name, *source->file,
                           exists ? "cannot be read (its error line is above)" : "does not exist")});
  }
}

// Whether a component needs a volume comes from the `triggers` flag of its type, so no list of
// types is kept here. Each such component gets its own finding, even when several share an object.
void CheckTriggerComponents(const World& world, LevelLint& out) {
  ForEachObject(world, [&](const SceneObject& o) {
    // A body entering a volume hears of it too: an object with a Rigidbody needs no volume of its own.
    if (o.GetComponent<Rigidbody>()) return;
    const auto colliders = CollidersOf(o);
    if (std::any_of(colliders.begin(), colliders.end(), [](const Collider* c) { return c->IsTrigger; })) return;
    for (const auto& c : o.Components())
      if (c->Type().triggers)
        out.findings.push_back(
            {true,
             fmt::format("{}: {} acts when the line enters its trigger volume, but the object has none "
                         "(add a BoxCollider with \"IsTrigger\": true{})",
                         Named(o), c->Type().name, colliders.empty() ? "" : ", or set IsTrigger on its collider")});
  });
}

}  // namespace

LevelLint LintLevel(const World& world) {
  LevelLint out;
  const auto lines = world.FindAll<MainLine>();
  // A world without a line is no fault: the result goes back with isLevel false and no findings.
  if (lines.empty()) return out;
  out.isLevel = true;
  if (lines.size() > 1)
    out.findings.push_back({true, fmt::format("{} lines (MainLine): a level has one", lines.size())});
  // With several lines, only the first found goes through the checks that take a line; the extra
  // ones are covered by the fault above.
  const MainLine& line = *lines.front();
  CheckLine(line, out);
  CheckWalls(world, out);
  CheckKillFloor(world, line, out);
  CheckSong(line, out);
  CheckMeshFiles(world, out);
  CheckTriggerComponents(world, out);
  out.guideMarkers = world.FindAll<GuideTap>().size();
  return out;
}

}  // namespace vx::app
