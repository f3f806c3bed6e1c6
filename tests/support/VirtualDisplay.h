// An X server of a test's own (Xvfb), for windows driven by xdotool.
#pragma once

#include "support/ChildProcess.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vx::test {

// Xvfb picks a free display itself (-displayfd), so tests in parallel never meet.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::filesystem::path& dir) {
    const std::filesystem::path xvfb = Which("Xvfb");
    if (xvfb.empty()) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = std::make_unique<Child>(std::vector<std::string>{xvfb.string(), "-displayfd", std::to_string(fds[1]),
                                                               "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
                                      std::vector<std::string>{}, dir / "xvfb.out", dir / "xvfb.err", fds[1]);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  const std::string& Display() const { return display_; }

 private:
  std::unique_ptr<Child> server_;
  std::string display_;
};

}  // namespace vx::test
