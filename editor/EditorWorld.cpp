/*
 * Builds a world for editing around a throwaway store and takes both down together. The setup's
 * defaults are filled first, then the caller's plan may change them before the build.
 */
#include "editor/EditorWorld.h"

#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/BuildList.h"
#include "engine/world/WorldBuilder.h"

#include <stdlib.h>

namespace vx::editor {

EditorWorld::~EditorWorld() {
  // Scene before world, and world before the folder that holds its store file.
  if (world) world->DestroyLoadedScene();
  world.reset();
  std::error_code ignored;
  if (!storeFolder.empty()) std::filesystem::remove_all(storeFolder, ignored);
}

std::unique_ptr<EditorWorld> MakeEditorWorld(const std::filesystem::path& content,
                                             const std::function<void(WorldSetup&)>& plan) {
  auto out = std::make_unique<EditorWorld>();
  std::string pattern = (std::filesystem::temp_directory_path() / "vornex-edit-XXXXXX").string();
  // mkdtemp fills in the X's in place. On failure storeFolder stays empty, which keeps the
  // destructor from deleting the shared temp folder.
  if (mkdtemp(pattern.data())) out->storeFolder = pattern;
  out->world = std::make_unique<World>();
  WorldSetup setup;
  setup.purpose = WorldPurpose::Editor;
  setup.content = content;
  const auto buildFile = content / "build.json";
  std::error_code ec;
  if (std::filesystem::exists(buildFile, ec)) setup.buildList = BuildList::Read(content, buildFile);
  setup.storeFile =
      (out->storeFolder.empty() ? std::filesystem::temp_directory_path() : out->storeFolder) / "store.sqlite";
  if (plan) plan(setup);
  BuildWorld(*out->world, std::move(setup));
  out->assets = &out->world->Require<AssetLibrary>();
  return out;
}

}  // namespace vx::editor
