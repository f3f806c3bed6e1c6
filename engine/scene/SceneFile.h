// engine/scene — scene files (JSON), templates, assets by name, the build list,
// scene loading and the application's quit and open-URL requests.
// Depends on engine/core (world, reflection) and nlohmann-json, which stays in
// the .cpp files. Does not decode or draw anything: each asset kind's loader
// comes from the module that owns the kind. docs/scene-format.md has the format.
#pragma once

#include "engine/core/Handle.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class AssetLibrary;
class SceneObject;
class World;
struct FieldOverride;

// A scene file was refused. The message names the file, and where it applies
// the object and the field.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A scene file's parsed text, ready to build. Parsing touches no world, so a
// background load does it on another thread.
struct ParsedScene {
  std::string label;  // the file as named in messages
  std::shared_ptr<const nlohmann::json> json;
};

// The largest scene file read: far above any real scene (the levels hold a
// few hundred objects; a course of 20,000 takes 4 MB), and its parsed text
// (about 0.35 KB an object) far below memory.
constexpr size_t kMaxSceneFileBytes = size_t{64} << 20;

// Throw SceneError for a file that cannot be read or is not JSON.
ParsedScene ParseSceneFile(const std::filesystem::path& file, std::string label);
ParsedScene ParseSceneText(std::string_view text, std::string label);

struct SceneBuildOptions {
  AssetLibrary* assets = nullptr;                         // needed when the scene declares or uses assets
  const std::vector<FieldOverride>* overrides = nullptr;  // applied to every component of their type
};

// What a built scene added to the world.
struct BuiltScene {
  std::vector<Weak<SceneObject>> roots;
  std::vector<Weak<SceneObject>> templates;
  // What each entry of the file became: those of "objects", then those of
  // "templates", in file order (the scene editor maps its document onto the world by it).
  std::vector<Weak<SceneObject>> entries;
};

// Builds the scene inside a World::BuildScope: every object and component is
// made first, then fields are read, so references may point anywhere in the
// file. On any error nothing of the scene remains in the world and SceneError
// is thrown. Creation hooks run when the outermost build scope ends (at once,
// unless the caller holds a scope of its own).
BuiltScene BuildScene(World& world, const ParsedScene& scene, const SceneBuildOptions& options = {});
BuiltScene LoadSceneFile(World& world, const std::filesystem::path& file, const SceneBuildOptions& options = {});

// Writes every object and template of the world (not those being destroyed)
// with all their fields; ids are assigned in tree order. With a library, the
// assets used are declared as they were loaded (built-in assets are not).
nlohmann::json SaveScene(const World& world, const AssetLibrary* assets = nullptr);
// Throws SceneError naming the file and why it could not be written (it is
// written as engine/core/FileWrite.h says: never over a folder, link or device).
void SaveSceneFile(const World& world, const std::filesystem::path& file, const AssetLibrary* assets = nullptr);

}  // namespace vx
