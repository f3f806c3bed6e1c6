/*
 * Rebuilds a world's scene from a document and keeps the link between document ids and live
 * objects in both directions. Rebuild fills entries_, which Find searches from id to object, and
 * ids_, which IdOf reads from object to id. Both describe the latest successful rebuild.
 */
#include "editor/LiveScene.h"

#include "editor/SceneDocument.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"

#include <memory>

namespace vx::editor {

Json DocumentIds::ObjectId(const SceneObject& object) {
  auto it = ids.find(&object);
  return it == ids.end() ? Json() : it->second;
}

void LiveScene::Rebuild(const SceneDocument& document) {
  ParsedScene parsed;
  parsed.label = document.File().string();
  parsed.json = std::make_shared<const nlohmann::json>(document.Json());
  // Listed before building, so the new scene's objects are not among them. Weak handles let the
  // loop below pass over an object that is already gone.
  std::vector<Weak<SceneObject>> old;
  for (size_t i = 0; i < world_.RootCount(); ++i)
    if (!world_.Root(i).KeptAcrossLoads()) old.push_back(&world_.Root(i));
  for (size_t i = 0; i < world_.TemplateCount(); ++i)
    if (!world_.Template(i).KeptAcrossLoads()) old.push_back(&world_.Template(i));
  BuiltScene built;
  {
    // As a scene load does: the old scene goes once the new one is known to be good.
    World::BuildScope scope(world_);
    built = BuildScene(world_, parsed, {.assets = assets_});
    for (auto& weak : old)
      if (SceneObject* o = weak.Get()) world_.DestroyImmediate(*o);
  }
  entries_.clear();
  ids_.ids.clear();
  size_t entry = 0;
  for (const char* section : {"objects", "templates"})
    for (const auto& item : document.Section(section)) {
      // Entries are paired by position: built.entries must hold the objects first, then the
      // templates, in document order.
      const Weak<SceneObject>& object = built.entries.at(entry++);
      entries_.emplace_back(item["id"], object);
      if (const SceneObject* o = object.Get()) ids_.ids[o] = item["id"];
    }
}

SceneObject* LiveScene::Find(const nlohmann::json& id) const {
  for (const auto& [entryId, object] : entries_)
    if (entryId == id) return object.Get();
  return nullptr;
}

nlohmann::json LiveScene::IdOf(const SceneObject& object) const {
  auto it = ids_.ids.find(&object);
  return it == ids_.ids.end() ? nlohmann::json() : it->second;
}

}  // namespace vx::editor
