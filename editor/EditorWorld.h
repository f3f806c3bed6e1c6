// The world the scene editor builds its scene into: an editor world of the
// engine's builder (vx::BuildWorld, WorldPurpose::Editor) with a store of its
// own, completed by the caller's plan (the game's part, the window or an
// offscreen renderer).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace vx {
class AssetLibrary;
class World;
struct WorldSetup;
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

// Throws what the builder throws (a build list or a renderer that cannot be had).
std::unique_ptr<EditorWorld> MakeEditorWorld(const std::filesystem::path& content,
                                             const std::function<void(WorldSetup&)>& plan);

}  // namespace vx::editor
