#include "engine/scene/Application.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cctype>

namespace vx {

bool Application::IsOpenableUrl(std::string_view url) {
  if (url.empty()) return true;
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return !rest.empty();
  return (scheme == "http" || scheme == "https") && rest.size() > 2 && rest.substr(0, 2) == "//";
}

bool Application::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    LogError("not opening \"{}\": only http, https and mailto addresses are opened", url);
    return false;
  }
  const std::string arg(url);
  // The opener may run for as long as the browser does, so it is started from
  // a short-lived middle child: the grandchild is adopted by init and never
  // becomes a zombie of ours. A close-on-exec pipe brings back exec's error.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    LogError("cannot open \"{}\": {}", url, std::strerror(errno));
    return false;
  }
  const pid_t middle = fork();
  if (middle < 0) {
    LogError("cannot open \"{}\": {}", url, std::strerror(errno));
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (middle == 0) {
    close(report[0]);
    const pid_t opener = fork();
    if (opener == 0) {
      char* const argv[] = {const_cast<char*>(opener_.c_str()), const_cast<char*>(arg.c_str()), nullptr};
      execvp(argv[0], argv);
    }
    if (opener <= 0) {
      const int err = errno;
      [[maybe_unused]] ssize_t n = write(report[1], &err, sizeof err);
    }
    _exit(opener == 0 ? 127 : 0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  while ((got = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof execError)) {
    LogError("cannot open \"{}\": cannot run {}: {}", url, opener_, std::strerror(execError));
    return false;
  }
  return true;
}

}  // namespace vx
