#include "editor/timeline/PathPlacement.h"

#include "editor/LiveScene.h"
#include "editor/SceneDocument.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/Basic/GuideTapMaker.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vx::editor {

namespace {

using Json = nlohmann::json;
using VornexTemplate::Basic::GuideTapMaker;

Json VectorJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

Vec3 VectorOf(const Json& entry, const char* key) {
  const Json v = entry.value(key, Json::array({0, 0, 0}));
  if (!v.is_array() || v.size() != 3) return Vec3(0.0f);
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

float HeadingOrRefuse(const GhostPath& path, double seconds) {
  if (const auto heading = path.HeadingAt(seconds)) return *heading;
  throw EditRefused("the ghost run's line never moves on the ground: no heading to place by");
}

bool HasComponent(const Json& entry, std::string_view type) {
  for (const Json& c : entry.value("components", Json::array()))
    if (c.value("type", "") == type) return true;
  return false;
}

// The scene's first GuideTapMaker that names a marker template: the template,
// and where the maker rides on the line (its place under the line, which
// turns with it; none for a maker elsewhere).
struct Maker {
  Json templateId;
  Vec3 onLine{0.0f};
};

Maker FindMaker(const SceneDocument& doc) {
  for (const Json& o : doc.Section("objects"))
    for (const Json& c : o.value("components", Json::array()))
      if (c.value("type", "") == GuideTapMaker::kTypeName) {
        const Json id = c.value("fields", Json::object()).value("GuideTap", Json());
        if (id.is_null()) continue;
        const Json parent = o.value("parent", Json());
        const auto parentPlace = parent.is_null() ? std::nullopt : doc.Find(parent);
        const bool onLine = parentPlace && HasComponent(doc.Entry(*parentPlace), "MainLine");
        return {id, onLine ? VectorOf(o, "position") : Vec3(0.0f)};
      }
  throw EditRefused("no guide marker to place: the scene has no GuideTapMaker naming a marker template");
}

// The song time within a second of `around` at which the line is closest to `point`.
double ClosestMoment(const GhostPath& path, const Vec3& point, double around) {
  constexpr double kWithin = 1.0;
  double best = around;
  float nearest = std::numeric_limits<float>::max();
  for (size_t f = path.FrameAt(around - kWithin); f < path.positions.size() && path.songTimes[f] <= around + kWithin;
       ++f)
    if (const float d = glm::distance(path.positions[f], point); d < nearest) {
      nearest = d;
      best = path.songTimes[f];
    }
  return best;
}

}  // namespace

Edit PlaceOnPath(const SceneDocument& doc, const GhostPath& path, double seconds, const PathThing& what) {
  const float heading = HeadingOrRefuse(path, seconds);
  Vec3 at = path.At(seconds);
  const size_t root = doc.Section("objects").size();  // where the creation puts the new object
  Edit created;
  Quat under = kIdentityRotation;  // the new root's own turn, kept under the heading
  switch (what.kind) {
    case PathThing::Kind::Primitive:
      created = CreatePrimitive(doc, Json(), what.mesh);
      break;
    case PathThing::Kind::Template: {
      created = InstantiateTemplate(doc, what.templateId);
      under = FromEuler(VectorOf(doc.Entry(*doc.Find(what.templateId)), "rotation"));
      break;
    }
    case PathThing::Kind::GuideMarker: {
      const Maker maker = FindMaker(doc);
      created = InstantiateTemplate(doc, maker.templateId);
      // Where the maker rides as the line runs through the moment: the line
      // meets a marker in the step that crosses it, so it stands where the
      // maker is half a frame before, and the turn comes in the frame that
      // ends at the moment. Dropped and lying as the maker drops one.
      const double early = seconds - 0.5 / GhostPath::kFps;
      at = path.At(early) + FromEuler({0.0f, path.HeadingAt(early).value_or(heading), 0.0f}) * maker.onLine;
      at.y -= GuideTapMaker::kDropDepth;
      under = FromEuler({90.0f, 0.0f, 0.0f});
      break;
    }
  }
  SceneDocument placed(doc.File(), created.text);
  const Json id = placed.Section("objects")[root]["id"];
  placed.SetText(SetObjectKey(placed, id, "position", VectorJson(at)).text);
  const Vec3 rotation = ToEuler(FromEuler({0.0f, heading, 0.0f}) * under);
  placed.SetText(SetObjectKey(placed, id, "rotation", VectorJson(rotation)).text);
  return {fmt::format("place {} at {:.2f} s", ObjectLabel(placed, id), seconds), placed.Text(), created.notes, {}};
}

Edit MoveAlongPath(const SceneDocument& doc, const LiveScene& live, const GhostPath& path, const Json& objectId,
                   double from, double to, const std::string& mergeKey) {
  const SceneObject* object = live.Find(objectId);
  if (!object) throw EditRefused("the scene as built has no such object; fix the scene first");
  const auto place = doc.Find(objectId);
  if (!place || place->section != "objects") throw EditRefused("only the scene's objects are on the line's path");
  const Transform& t = object->GetTransform();
  // Carried from where the line passes closest to it, so that its offset is
  // the one across the path: a diamond the line meets ahead of its centre,
  // carried to a turn's moment, lands past the corner on the new leg, not
  // straight on beyond it.
  const double closest = ClosestMoment(path, t.Position(), from);
  const double arrives = closest + (to - from);
  const Quat turn = FromEuler({0.0f, HeadingOrRefuse(path, arrives) - HeadingOrRefuse(path, closest), 0.0f});
  Vec3 position = path.At(arrives) + turn * (t.Position() - path.At(closest));
  Quat rotation = turn * t.Rotation();
  const Json parentId = doc.Entry(*place).value("parent", Json());
  if (!parentId.is_null()) {
    const SceneObject* parent = live.Find(parentId);
    if (!parent) throw EditRefused("the scene as built has no such object; fix the scene first");
    const Transform& p = parent->GetTransform();
    position = p.InverseTransformPoint(position);
    rotation = glm::inverse(p.Rotation()) * rotation;
  }
  SceneDocument moved(doc.File(), doc.Text());
  moved.SetText(SetObjectKey(moved, objectId, "position", VectorJson(position)).text);
  // A turn that names the rotation the object has is left as written.
  if (std::abs(glm::dot(rotation, FromEuler(VectorOf(doc.Entry(*place), "rotation")))) < 1.0f - 1e-6f)
    moved.SetText(SetObjectKey(moved, objectId, "rotation", VectorJson(ToEuler(rotation))).text);
  return {fmt::format("move {} to {:.2f} s", ObjectLabel(doc, objectId), to), moved.Text(), {}, mergeKey};
}

}  // namespace vx::editor
