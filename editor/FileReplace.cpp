#include "editor/FileReplace.h"

#include "editor/SceneDocument.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vx::editor {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

void ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
  // Only a regular file is replaced: a link, folder or device at the path is left alone.
  std::error_code status;
  const auto kind = std::filesystem::symlink_status(file, status).type();
  if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular)
    throw DocumentError(fmt::format("cannot write {}: it is not a regular file", file.string()));
  std::filesystem::path temp = file;
  temp += fmt::format(".edit-{}", getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw DocumentError(fmt::format("cannot write {}: {}", temp.string(), std::strerror(errno)));
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  std::error_code ec;
  if (!written || !closed) {
    std::filesystem::remove(temp, ec);
    throw DocumentError(fmt::format("cannot write {}: {}", temp.string(), std::strerror(written ? errno : error)));
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw DocumentError(fmt::format("cannot replace {}: {}", file.string(), ec.message()));
  }
  // The rename is in the folder's entries: sync them too, or a crash may bring the old file back.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace vx::editor
