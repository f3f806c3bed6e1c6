/*
 * Turns a JSON list of scene files into numbered scenes that can be looked up by name or by path.
 * Read loads the text and hands it to FromText, which checks the document's shape, resolves each
 * path inside the content folder and fills the list and both indexes together. A bad entry throws
 * with its position, so no partly filled list gets out; an empty array gives an empty list.
 */
#include "engine/scene/BuildList.h"

#include "engine/core/FileRead.h"
#include "engine/core/JsonText.h"
#include "engine/scene/ContentFolder.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vx {

using Json = nlohmann::json;

BuildList BuildList::Read(const std::filesystem::path& contentRoot, const std::filesystem::path& file) {
  std::string why;
  // The limit is 16 shifted left by 20 bits, 16,777,216 bytes.
  const auto text = ReadRegularFile(file, size_t{16} << 20, &why);
  if (!text) throw std::runtime_error(fmt::format("{}: cannot read the build list: {}", file.string(), why));
  return FromText(contentRoot, *text, file.string());
}

BuildList BuildList::FromText(const std::filesystem::path& contentRoot, std::string_view text,
                              const std::string& label) {
  Json doc;
  try {
    doc = ParseJsonText(text);
  } catch (const JsonTextError& e) {
    throw std::runtime_error(fmt::format("{}: {}", label, e.what()));
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw std::runtime_error(fmt::format("{}: expected {{\"scenes\": [\"scenes/name.json\", ...]}}", label));
  for (const auto& [key, value] : doc.items())
    if (key != "scenes") throw std::runtime_error(fmt::format("{}: unknown key \"{}\"", label, key));
  BuildList list;
  const ContentFolder folder(contentRoot);
  const Json& scenes = doc["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (!scenes[i].is_string())
      throw std::runtime_error(fmt::format("{}: scenes[{}] must be a path, got {}", label, i, scenes[i].dump()));
    Scene s;
    s.file = scenes[i].get<std::string>();
    try {
      s.path = folder.Resolve(s.file);
    } catch (const std::exception& e) {
      throw std::runtime_error(fmt::format("{}: scenes[{}]: {}", label, i, e.what()));
    }
    // The name is the file name without folder or extension, so "a/one.json" and "b/one.json" both
    // become "one" and the second is refused below.
    s.name = s.path.stem().string();
    // Taken before the push_back, so it is the position the scene is about to get.
    const int index = static_cast<int>(list.scenes_.size());
    if (!list.byName_.emplace(s.name, index).second)
      throw std::runtime_error(fmt::format("{}: scenes[{}]: a scene named \"{}\" is listed twice", label, i, s.name));
    list.byPath_.emplace(s.path.string(), index);
    list.scenes_.push_back(std::move(s));
  }
  return list;
}

std::optional<int> BuildList::IndexOf(std::string_view name) const {
  const auto found = byName_.find(std::string(name));
  if (found == byName_.end()) return std::nullopt;
  return found->second;
}

std::optional<int> BuildList::IndexOfPath(const std::filesystem::path& path) const {
  std::error_code ec;
  // Paths are matched as exact text, so a relative path or one with ".." is first brought to its
  // full form. The weak variant also accepts a path whose last parts do not exist, which then
  // simply finds nothing.
  const auto wanted = std::filesystem::weakly_canonical(std::filesystem::absolute(path), ec);
  if (ec) return std::nullopt;
  const auto found = byPath_.find(wanted.string());
  if (found == byPath_.end()) return std::nullopt;
  return found->second;
}

}  // namespace vx
