#pragma once

#include <filesystem>
#include <string_view>

namespace vx {

// The path of `relative` inside the content folder `root`. Throws
// std::runtime_error naming the path when it is empty, absolute, or leads out
// of the folder (through "..", or a symlink that points outside). The file
// itself need not exist yet.
std::filesystem::path ResolveContentPath(const std::filesystem::path& root, std::string_view relative);

}  // namespace vx
