/*
 * Stores assets under kind and name, with one entry per differing declaration and an index to the
 * current one. Load reuses a matching entry or resolves the file, runs the kind's loader and
 * appends the result; Find follows the index. Loaders and file mappings have to be set before the
 * loads that need them, as an entry already made is not resolved again. Assets sit behind
 * unique_ptr, so references handed out stay valid while the entry lists grow.
 */
#include "engine/scene/AssetLibrary.h"

#include "engine/scene/ContentFolder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vx {

namespace {
bool SameDeclaration(const AssetSource& a, const AssetSource& b) {
  // Parameters are compared by value, not by pointer, so a scene read twice matches its earlier
  // entries. Absent parameters and an empty object count as different.
  const bool sameParams = (!a.params && !b.params) || (a.params && b.params && *a.params == *b.params);
  return a.file == b.file && sameParams;
}
}  // namespace

AssetLibrary::AssetLibrary(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {}

void AssetLibrary::MapFile(std::string file, std::filesystem::path real) {
  mappedFiles_[std::move(file)] = std::move(real);
}

void AssetLibrary::MapFolder(std::string prefix, std::filesystem::path folder) {
  // The added slash keeps a prefix "songs" from also catching "songs2/a.ogg".
  mappedFolders_[std::move(prefix) + "/"] = std::move(folder);
}

std::filesystem::path AssetLibrary::Resolve(const std::string& file) const {
  if (const auto mapped = mappedFiles_.find(file); mapped != mappedFiles_.end()) return mapped->second;
  // Prefixes are tried in sorted order and the first match wins, so with both "a/" and "a/b/"
  // mapped, "a/b/c" goes to the folder of "a/".
  for (const auto& [prefix, folder] : mappedFolders_)
    if (file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0)
      return ResolveContentPath(folder, std::string_view(file).substr(prefix.size()));
  return ResolveContentPath(contentRoot_, file);
}

void AssetLibrary::RegisterLoader(std::string kind, Loader loader) { loaders_[std::move(kind)] = std::move(loader); }

bool AssetLibrary::HasLoader(std::string_view kind) const { return loaders_.find(kind) != loaders_.end(); }

Asset& AssetLibrary::Load(const AssetSource& declared) {
  auto found = assets_.find(KeyView(declared.kind, declared.name));
  if (found != assets_.end()) {
    Named& named = found->second;
    // The first entry is enough to tell: a built-in asset is alone under its name, and a name gets
    // its first entry as soon as it is made.
    if (!named.entries.front().source)
      throw std::runtime_error(
          fmt::format("{} \"{}\" is built in and cannot be redeclared", declared.kind, declared.name));
    for (size_t i = 0; i < named.entries.size(); ++i)
      if (SameDeclaration(*named.entries[i].source, declared)) {
        named.current = i;
        return *named.entries[i].asset;
      }
  }
  auto loader = loaders_.find(declared.kind);
  if (loader == loaders_.end()) throw std::runtime_error(fmt::format("unknown asset kind \"{}\"", declared.kind));
  AssetSource source = declared;
  try {
    if (source.file) source.resolvedFile = Resolve(*source.file);
  } catch (const std::exception& e) {
    throw std::runtime_error(fmt::format("{} \"{}\": {}", declared.kind, declared.name, e.what()));
  }
  std::unique_ptr<Asset> asset;
  try {
    asset = loader->second(source);
  } catch (const std::exception& e) {
    throw std::runtime_error(fmt::format("{} \"{}\" could not be loaded: {}", declared.kind, declared.name, e.what()));
  }
  if (!asset) throw std::runtime_error(fmt::format("{} \"{}\" could not be loaded", declared.kind, declared.name));
  // EntryOf searches by the asset's own kind and name, so one stored under another key could not
  // be traced back to its source.
  if (asset->Kind() != declared.kind || asset->Name() != declared.name)
    throw std::runtime_error(fmt::format("the {} loader made {} \"{}\" for {} \"{}\"", declared.kind, asset->Kind(),
                                         asset->Name(), declared.kind, declared.name));
  Asset& ref = *asset;
  // The map is touched only after everything that can refuse the asset, so a failed load leaves
  // the earlier current entry in place.
  Named& named = assets_[Key{declared.kind, declared.name}];
  named.entries.push_back(Entry{std::move(asset), std::move(source)});
  named.current = named.entries.size() - 1;
  return ref;
}

Asset& AssetLibrary::Add(std::unique_ptr<Asset> asset) {
  Key key{std::string(asset->Kind()), asset->Name()};
  if (assets_.count(key)) throw std::runtime_error(fmt::format("{} \"{}\" already exists", key.first, key.second));
  Asset& ref = *asset;
  assets_[std::move(key)].entries.push_back(Entry{std::move(asset), std::nullopt});
  return ref;
}

Asset* AssetLibrary::Find(std::string_view kind, std::string_view name) const {
  auto it = assets_.find(KeyView(kind, name));
  return it == assets_.end() ? nullptr : it->second.entries[it->second.current].asset.get();
}

const AssetLibrary::Entry* AssetLibrary::EntryOf(const Asset& asset) const {
  auto it = assets_.find(KeyView(asset.Kind(), asset.Name()));
  if (it == assets_.end()) return nullptr;
  // Compared by address, since several declarations may share one kind and name.
  for (const Entry& e : it->second.entries)
    if (e.asset.get() == &asset) return &e;
  return nullptr;
}

const AssetSource* AssetLibrary::SourceOf(const Asset& asset) const {
  const Entry* e = EntryOf(asset);
  return e && e->source ? &*e->source : nullptr;
}

bool AssetLibrary::IsBuiltIn(const Asset& asset) const {
  const Entry* e = EntryOf(asset);
  return e && !e->source;
}

size_t AssetLibrary::Count() const {
  size_t n = 0;
  for (const auto& [key, named] : assets_) n += named.entries.size();
  return n;
}

std::vector<std::string> AssetLibrary::Names(std::string_view kind) const {
  std::vector<std::string> out;
  // A name with several declarations appears once here, while Count adds up each of its entries.
  for (const auto& [key, entry] : assets_)
    if (key.first == kind) out.push_back(key.second);
  return out;
}

}  // namespace vx
