#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vx {

// A content folder, for resolving the paths its files give one another. The
// folder and each folder a path names are looked up on the file system once
// per ContentFolder; after that a path costs one look-up of its own last
// element (whether it is a symlink), so a long list of entries costs little
// more than reading it. Not for use from several threads at once.
class ContentFolder {
 public:
  explicit ContentFolder(const std::filesystem::path& root);

  // The folder, absolute, with every symlink resolved.
  const std::filesystem::path& Base() const { return base_; }

  // The path of `relative` inside the folder. Throws std::runtime_error
  // naming the path when it is empty, absolute, or leads out of the folder
  // (through "..", or a symlink that points outside). The file itself need
  // not exist yet.
  std::filesystem::path Resolve(std::string_view relative) const;

 private:
  std::filesystem::path Canonical(const std::filesystem::path& relative) const;

  std::filesystem::path base_;
  // Resolved folders, by the folder part of a path as it was written.
  mutable std::unordered_map<std::string, std::filesystem::path> folders_;
};

// ContentFolder(root).Resolve(relative), for a single path.
std::filesystem::path ResolveContentPath(const std::filesystem::path& root, std::string_view relative);

}  // namespace vx
