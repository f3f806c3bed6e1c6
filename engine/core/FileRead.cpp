#include "engine/core/FileRead.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vx {

namespace {

// Opens without blocking (a FIFO with no writer would otherwise wait forever)
// and checks on the open descriptor, so the file cannot be swapped between
// the check and the read.
int OpenRegular(const std::filesystem::path& file, struct stat* st, std::string* error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *error = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    *error = "not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string RegularFileProblem(const std::filesystem::path& file) {
  struct stat st {};
  std::string error;
  const int fd = OpenRegular(file, &st, &error);
  if (fd >= 0) ::close(fd);
  return error;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string* error) {
  struct stat st {};
  const int fd = OpenRegular(file, &st, error);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    *error = fmt::format("larger than {} bytes", maxBytes);
    ::close(fd);
    return std::nullopt;
  }
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // Read to the end, not to the size stat gave: the file may be growing, and
  // what it holds past the limit is refused too.
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() >= maxBytes + 1) break;
      bytes.resize(std::min(maxBytes + 1, std::max<size_t>(bytes.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    *error = fmt::format("larger than {} bytes", maxBytes);
    return std::nullopt;
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace vx
