/*
 * Finds the content folder by testing a short list of places for a build.json, starting from the
 * running executable's own folder as the /proc/self/exe link gives it.
 */
#include "app/run/ContentLocation.h"

#include <system_error>
#include <vector>

namespace vx::app {

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path FindContentFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exeDir = ExecutableFolder();
  std::vector<fs::path> candidates;
  // Skipped when the folder is unknown, since an empty path would make these relative to the
  // current folder.
  if (!exeDir.empty()) candidates = {exeDir / "content", exeDir / ".." / "share" / "vornex" / "content"};
#ifdef VX_INSTALLED_CONTENT
  candidates.emplace_back(VX_INSTALLED_CONTENT);
#endif
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(candidate / "build.json", ec)) return candidate.lexically_normal();
  return "content";
}

}  // namespace vx::app
