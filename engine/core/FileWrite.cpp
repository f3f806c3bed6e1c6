#include "engine/core/FileWrite.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace vx {

namespace fs = std::filesystem;

namespace {

std::string SystemError() { return std::strerror(errno); }

std::string KindProblem(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISLNK(mode)) return "it is a symbolic link (give the path of the file itself)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Writes everything, through short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A new file beside `file`, open for writing; -1 with errno when none can be made.
// Hidden and named after the target, so a leftover (after a power cut) says what it was.
int CreateTemporary(const fs::path& file, fs::path* temp) {
  static std::atomic<unsigned> counter{0};
  // Short enough that the name fits a folder entry (255 bytes) whatever the target's length.
  const std::string base = file.filename().string().substr(0, 200);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    *temp = FolderOf(file) /
            fmt::format(".{}.{}-{:x}.tmp", base, ::getpid(), static_cast<unsigned>(tick) ^ (counter++ * 0x9e3779b9u));
    const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string OutputFileProblem(const fs::path& file) {
  if (file.empty() || !file.has_filename()) return "it names a folder, not a file";
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0) return KindProblem(st.st_mode);
  if (errno != ENOENT) return SystemError();
  const fs::path folder = FolderOf(file);
  if (::stat(folder.c_str(), &st) != 0) return fmt::format("its folder {}: {}", folder.string(), SystemError());
  if (!S_ISDIR(st.st_mode)) return fmt::format("{} is not a folder", folder.string());
  return {};
}

std::string WriteFileAtomically(const fs::path& file, std::string_view bytes) {
  if (std::string problem = OutputFileProblem(file); !problem.empty()) return problem;
  struct stat target {};
  const bool replacing = ::lstat(file.c_str(), &target) == 0;

  fs::path temp;
  const int fd = CreateTemporary(file, &temp);
  if (fd < 0) return fmt::format("cannot make a file in {}: {}", FolderOf(file).string(), SystemError());
  auto fail = [&](std::string why) {
    ::close(fd);
    ::unlink(temp.c_str());
    return why;
  };
  if (!WriteAll(fd, bytes)) return fail(SystemError());
  // A replaced file keeps who may read it (a new one has the umask's say).
  if (replacing) ::fchmod(fd, target.st_mode & 07777);
  // Synced before the rename: after a crash the path holds the old bytes or the new, never none.
  if (::fsync(fd) != 0) return fail(SystemError());
  if (::close(fd) != 0) {
    const std::string why = SystemError();
    ::unlink(temp.c_str());
    return why;
  }
  // Checked again: something else may have been put at the path while writing.
  if (std::string problem = OutputFileProblem(file); !problem.empty()) {
    ::unlink(temp.c_str());
    return problem;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const std::string why = SystemError();
    ::unlink(temp.c_str());
    return why;
  }
  // The rename itself is durable once the folder is synced; a folder that cannot be is no failure of the write.
  if (const int dir = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::string WriteStandardOutput(std::string_view bytes) {
  if (std::string problem = FlushStandardOutput(); !problem.empty()) return problem;
  return WriteAll(STDOUT_FILENO, bytes) ? std::string() : SystemError();
}

std::string FlushStandardOutput() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return {};
  return errno != 0 ? SystemError() : "an earlier write failed";
}

}  // namespace vx
