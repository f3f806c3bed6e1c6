// Writing a whole file so that a crash leaves either the old bytes or the new
// ones: the bytes go to a file beside the target, are synced to the disk, and
// that file is renamed over the target (and the folder synced, so the rename
// itself survives). Used for saves and for recovery copies.
#pragma once

#include <filesystem>
#include <string_view>

namespace vx::editor {

// Throws DocumentError naming the file when it cannot be written or what is
// at the path is not a regular file; the target is then as it was and nothing
// is left beside it.
void ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace vx::editor
