#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Subsystem.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {

// Where a scene file says an asset comes from: a file inside the content
// folder, inline parameters, or both.
struct AssetSource {
  std::string kind;
  std::string name;
  std::optional<std::string> file;                    // as written in the scene file
  std::optional<std::filesystem::path> resolvedFile;  // inside the content folder, or a file mapped (MapFile)
  std::shared_ptr<const nlohmann::json> params;       // null for none
};

// Every asset of the run, keyed by (kind, name) and declaration, with one
// loader per kind. Assets are shared for the whole run and never unloaded by a
// scene load, so a colour set on a material lasts across loads. Two scenes may
// declare one name differently (each level its own "Song"): each declaration
// is an asset of its own, and a scene gets the one it declares. Modules that own an asset
// kind (audio clips, materials, textures, ...) register its loader when they
// are set up; the scene reader asks the library for what a scene declares.
class AssetLibrary final : public Subsystem {
 public:
  // Makes the asset described by `source`; throws std::runtime_error with a
  // message (without the asset's name, which the caller adds) when it cannot.
  using Loader = std::function<std::unique_ptr<Asset>(const AssetSource& source)>;

  explicit AssetLibrary(std::filesystem::path contentRoot);

  const std::filesystem::path& ContentRoot() const { return contentRoot_; }

  // Where scenes name `file`, the asset is read from `real`, which may lie
  // outside the content folder: one file the player chose (a song a level was
  // built from), never a folder of them.
  void MapFile(std::string file, std::filesystem::path real);
  // Where scenes name a file "prefix/REST", it is read from REST inside
  // `folder`, with the content folder's rules (nothing outside it): the
  // levels built from the player's songs, kept in the data folder.
  void MapFolder(std::string prefix, std::filesystem::path folder);
  // Where a file named in a scene is read from (the content folder, or as mapped).
  // Throws std::runtime_error for a path that leads out of its folder.
  std::filesystem::path Resolve(const std::string& file) const;

  void RegisterLoader(std::string kind, Loader loader);
  bool HasLoader(std::string_view kind) const;

  // Loads what `source` declares, or returns the asset already loaded from the
  // same declaration; either way it becomes the one its name finds (Find).
  // Throws std::runtime_error naming the asset when the kind has no loader,
  // the file is outside the content folder, the loader fails, or the name is
  // a built-in asset's.
  Asset& Load(const AssetSource& source);

  // An asset made in code (a built-in mesh, a default font). Scenes may refer
  // to it without declaring it. Replaces nothing: a taken name throws.
  Asset& Add(std::unique_ptr<Asset> asset);

  // The asset of that name: a built-in one, or the declaration loaded or
  // asked for last (the scene being read's own).
  Asset* Find(std::string_view kind, std::string_view name) const;
  template <class T>
  T* Get(std::string_view name) const {
    return dynamic_cast<T*>(Find(T::kAssetKind, name));
  }
  // The declaration an asset was loaded from; null for assets added in code.
  const AssetSource* SourceOf(const Asset& asset) const;
  bool IsBuiltIn(const Asset& asset) const;
  size_t Count() const;
  // The names of every asset of the kind, loaded or built in, in name order (an editor's picker).
  std::vector<std::string> Names(std::string_view kind) const;

 private:
  struct Entry {
    std::unique_ptr<Asset> asset;
    std::optional<AssetSource> source;  // none for assets added in code
  };
  // One name's assets: one per declaration (a built-in one alone).
  struct Named {
    std::vector<Entry> entries;
    size_t current = 0;  // the one Find gives
  };
  const Entry* EntryOf(const Asset& asset) const;
  using Key = std::pair<std::string, std::string>;  // (kind, name)
  using KeyView = std::pair<std::string_view, std::string_view>;
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return KeyView(a.first, a.second) < KeyView(b.first, b.second);
    }
  };

  std::filesystem::path contentRoot_;
  std::map<std::string, std::filesystem::path, std::less<>> mappedFiles_;
  std::map<std::string, std::filesystem::path, std::less<>> mappedFolders_;  // by prefix, with its "/"
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<Key, Named, KeyLess> assets_;
};

}  // namespace vx
