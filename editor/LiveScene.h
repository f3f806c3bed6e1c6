// The edited scene built into a world, so the editor draws it with the game's
// renderer and runs captures on real components. It is rebuilt from the
// document after every edit (scenes are small: a demo level builds in a few
// milliseconds), so the world never drifts from the text; creation hooks run
// as in a loaded level, nothing is stepped. Objects map to their ids in the file.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace vx {
class AssetLibrary;
class SceneObject;
class World;
}  // namespace vx

namespace vx::editor {

class SceneDocument;

// Writes references as the ids the document gives the objects.
class DocumentIds final : public WriteContext {
 public:
  Json ObjectId(const SceneObject& object) override;
  std::unordered_map<const SceneObject*, nlohmann::json> ids;
};

class LiveScene {
 public:
  LiveScene(World& world, AssetLibrary* assets) : world_(world), assets_(assets) {}

  // Builds the document's scene in place of the last one. Throws SceneError
  // (naming the file, object and field) when the reader refuses the text;
  // the scene built before then stays.
  void Rebuild(const SceneDocument& document);

  World& GetWorld() const { return world_; }
  // The object or template built from the entry with this id; null when there is none.
  SceneObject* Find(const nlohmann::json& id) const;
  // The id of an object built from the document; null for one made at run time.
  nlohmann::json IdOf(const SceneObject& object) const;
  DocumentIds& Ids() { return ids_; }

 private:
  World& world_;
  AssetLibrary* assets_;
  std::vector<std::pair<nlohmann::json, Weak<SceneObject>>> entries_;
  DocumentIds ids_;
};

}  // namespace vx::editor
