#include "engine/scene/ContentFolder.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <stdexcept>

namespace vx {

namespace fs = std::filesystem;

fs::path ResolveContentPath(const fs::path& root, std::string_view relative) {
  if (relative.empty()) throw std::runtime_error("empty content path");
  const fs::path rel(relative);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
    throw std::runtime_error(
        fmt::format("content path \"{}\" is absolute; give it relative to the content folder", relative));
  // weakly_canonical follows every symlink that exists, so a link pointing out
  // of the folder is caught by the same prefix test as "..".
  const fs::path base = fs::weakly_canonical(fs::absolute(root));
  const fs::path full = fs::weakly_canonical(base / rel);
  auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  // A trailing empty element ("dir/") of the base is not a difference.
  const bool inside = b == base.end() || (std::next(b) == base.end() && b->empty());
  if (!inside || full == base)
    throw std::runtime_error(fmt::format("content path \"{}\" leads outside the content folder {}", relative, base));
  return full;
}

}  // namespace vx
