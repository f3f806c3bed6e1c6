#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx {

// The scenes of the game in build-index order, from content/build.json:
//   {"scenes": ["scenes/menu.json", "scenes/level1.json"]}
// A scene's name is its file name without the extension ("level1").
class BuildList {
 public:
  struct Scene {
    std::string name;
    std::string file;            // as written, relative to the content folder
    std::filesystem::path path;  // resolved inside the content folder
  };

  BuildList() = default;
  // Throws std::runtime_error naming the file and the entry that is wrong:
  // unreadable, malformed, a path outside the content folder, a name twice.
  static BuildList Read(const std::filesystem::path& contentRoot, const std::filesystem::path& file);
  static BuildList FromText(const std::filesystem::path& contentRoot, std::string_view text, const std::string& label);

  size_t Count() const { return scenes_.size(); }
  const Scene& At(size_t index) const { return scenes_.at(index); }
  std::optional<int> IndexOf(std::string_view name) const;
  // The build index of the scene whose file is `path`, if it is listed.
  std::optional<int> IndexOfPath(const std::filesystem::path& path) const;

 private:
  std::vector<Scene> scenes_;
  // Build indices by name and by resolved path, so a long list is searched in constant time.
  std::unordered_map<std::string, int> byName_;
  std::unordered_map<std::string, int> byPath_;
};

}  // namespace vx
