#include "editor/EditorWorld.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"

#include <stdlib.h>

namespace vx::editor {

EditorWorld::~EditorWorld() {
  if (world) world->DestroyLoadedScene();
  world.reset();
  std::error_code ignored;
  if (!storeFolder.empty()) std::filesystem::remove_all(storeFolder, ignored);
}

std::unique_ptr<EditorWorld> MakeEditorWorld(const std::filesystem::path& content,
                                             const std::function<void(World&)>& setup) {
  auto out = std::make_unique<EditorWorld>();
  std::string pattern = (std::filesystem::temp_directory_path() / "vornex-edit-XXXXXX").string();
  if (mkdtemp(pattern.data())) out->storeFolder = pattern;
  out->world = std::make_unique<World>();
  World& world = *out->world;
  BuildList buildList;
  const auto buildFile = content / "build.json";
  std::error_code ec;
  if (std::filesystem::exists(buildFile, ec)) buildList = BuildList::Read(content, buildFile);
  out->assets = &world.AddSubsystem<AssetLibrary>(content);
  world.AddSubsystem<SceneLoader>(world, buildList, out->assets);
  world.AddSubsystem<Application>();
  world.AddSubsystem<Input>();
  world.AddSubsystem<Store>((out->storeFolder.empty() ? std::filesystem::temp_directory_path() : out->storeFolder) /
                            "store.sqlite");
  if (setup) setup(world);
  return out;
}

}  // namespace vx::editor
