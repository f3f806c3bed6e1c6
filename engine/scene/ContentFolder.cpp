#include "engine/scene/ContentFolder.h"

#include <fmt/format.h>
#include <fmt/std.h>

#include <algorithm>
#include <stdexcept>

namespace vx {

namespace fs = std::filesystem;

// weakly_canonical follows every symlink that exists, so a link pointing out
// of the folder is caught by the same prefix test as "..".
ContentFolder::ContentFolder(const fs::path& root) : base_(fs::weakly_canonical(fs::absolute(root))) {}

// What weakly_canonical(base_ / rel) gives, with the folder part resolved
// once: a last element that is a plain name (no ".", "..", or trailing slash)
// and not a symlink adds nothing to resolve.
fs::path ContentFolder::Canonical(const fs::path& rel) const {
  const fs::path leaf = rel.filename();
  if (leaf.empty() || leaf == "." || leaf == "..") return fs::weakly_canonical(base_ / rel);
  const fs::path parent = rel.parent_path();
  auto folder = folders_.find(parent.native());
  if (folder == folders_.end())
    folder = folders_.emplace(parent.native(), parent.empty() ? base_ : fs::weakly_canonical(base_ / parent)).first;
  fs::path full = folder->second / leaf;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(full, ec);
  // A link is followed where it points; an error other than "not there" is left to weakly_canonical to report.
  if (status.type() == fs::file_type::symlink || (ec && status.type() != fs::file_type::not_found))
    return fs::weakly_canonical(base_ / rel);
  return full;
}

fs::path ContentFolder::Resolve(std::string_view relative) const {
  if (relative.empty()) throw std::runtime_error("empty content path");
  const fs::path rel(relative);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
    throw std::runtime_error(
        fmt::format("content path \"{}\" is absolute; give it relative to the content folder", relative));
  const fs::path full = Canonical(rel);
  auto [b, f] = std::mismatch(base_.begin(), base_.end(), full.begin(), full.end());
  // A trailing empty element ("dir/") of the base is not a difference.
  const bool inside = b == base_.end() || (std::next(b) == base_.end() && b->empty());
  if (!inside || full == base_)
    throw std::runtime_error(fmt::format("content path \"{}\" leads outside the content folder {}", relative, base_));
  return full;
}

fs::path ResolveContentPath(const fs::path& root, std::string_view relative) {
  return ContentFolder(root).Resolve(relative);
}

}  // namespace vx
