#include "engine/scene/Application.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

// A browser page opens addresses itself; elsewhere a child process runs the opener.
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
// In a new tab that gets no handle on the game's page.
EM_JS(void, vx_open_in_new_tab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

#include <algorithm>
#include <cctype>

namespace vx {

bool Application::CanQuit() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return true;
#endif
}

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// %XX escapes decoded, for comparing parameter names as the mail program will.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Why `url` is not opened, or empty when it may be.
std::string RefusalOf(std::string_view url) {
  if (url.empty()) return "an empty address";
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return "a control character";
  const size_t colon = url.find(':');
  const std::string scheme = colon == std::string_view::npos ? "" : Lower(url.substr(0, colon));
  const std::string_view rest = colon == std::string_view::npos ? "" : url.substr(colon + 1);
  if (scheme == "mailto") {
    if (rest.empty()) return "no address";
    // Mail programs attach files named by these parameters: a link could send the player's files away.
    if (const size_t q = rest.find('?'); q != std::string_view::npos) {
      std::string_view query = rest.substr(q + 1);
      while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view param = query.substr(0, amp);
        const std::string name = Lower(PercentDecoded(param.substr(0, param.find('='))));
        if (name == "attach" || name == "attachment") return "an attachment";
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
      }
    }
    return {};
  }
  if (scheme != "http" && scheme != "https") return "not an http, https or mailto address";
  if (rest.substr(0, 2) != "//") return "no host";
  // The authority runs to the first '/', '?' or '#'; the host follows any user name.
  std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  const std::string_view host =
      authority.substr(0, authority.starts_with('[') ? authority.find(']') + 1 : authority.find(':'));
  if (host.empty()) return "no host";
  return {};
}

}  // namespace

bool Application::IsOpenableUrl(std::string_view url) { return RefusalOf(url).empty(); }

bool Application::OpenUrl(std::string_view url) {
  if (const std::string why = RefusalOf(url); !why.empty()) {
    // Escaped, so that control characters cannot forge lines of the log.
    std::string shown;
    for (unsigned char c : url) shown += c < 0x20 || c == 0x7f ? fmt::format("\\x{:02x}", c) : std::string(1, char(c));
    LogError(
        "not opening \"{}\": {} (only http and https addresses with a host, and mailto without attachments, are "
        "opened)",
        shown, why);
    return false;
  }
  const std::string arg(url);
#if defined(__EMSCRIPTEN__)
  vx_open_in_new_tab(arg.c_str());
  return true;
#else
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
    // Its own session, away from our terminal's signals.
    setsid();
    const pid_t opener = fork();
    if (opener == 0) {
      // The opener gets nothing of ours: no terminal output (the browser's
      // chatter would land in the game's log) and no open files, whatever
      // forgot close-on-exec. The report pipe closes itself on exec.
      int keepFd = report[1];
      if (keepFd <= 2) keepFd = fcntl(keepFd, F_DUPFD_CLOEXEC, 3);  // out of the way of 0, 1 and 2
      if (const int null = open("/dev/null", O_RDWR); null >= 0) {
        for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
        if (null > 2) close(null);
      }
      const auto keep = static_cast<unsigned>(keepFd);
      if (keep > 3) close_range(3, keep - 1, 0);
      close_range(keep + 1, ~0U, 0);
      char* const argv[] = {const_cast<char*>(opener_.c_str()), const_cast<char*>(arg.c_str()), nullptr};
      execvp(argv[0], argv);
      const int err = errno;
      [[maybe_unused]] ssize_t n = write(keepFd, &err, sizeof err);
      _exit(127);
    }
    if (opener < 0) {
      const int err = errno;
      [[maybe_unused]] ssize_t n = write(report[1], &err, sizeof err);
    }
    _exit(0);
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
#endif
}

}  // namespace vx
