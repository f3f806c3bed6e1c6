// The world the scene editor builds its scene into: what a loaded level
// expects of its world (assets, the scene loader, input, a store), then the
// caller's modules (the game's, and a renderer for a window). The one place
// that says what an editor world holds.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace vx {
class AssetLibrary;
class World;
}  // namespace vx

namespace vx::editor {

struct EditorWorld {
  EditorWorld() = default;
  EditorWorld(const EditorWorld&) = delete;
  EditorWorld& operator=(const EditorWorld&) = delete;
  ~EditorWorld();

  std::unique_ptr<World> world;
  AssetLibrary* assets = nullptr;
  // A store of its own, so building a scene never touches the player's records.
  std::filesystem::path storeFolder;
};

std::unique_ptr<EditorWorld> MakeEditorWorld(const std::filesystem::path& content,
                                             const std::function<void(World&)>& setup);

}  // namespace vx::editor
