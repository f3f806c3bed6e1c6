// The error log: one line per error, to stderr and to any capture that is
// listening (tests, the runner's report).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace vx {

void LogErrorLine(const std::string& line);

template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  LogErrorLine(fmt::format(format, std::forward<Args>(args)...));
}

// Collects every error line logged while it lives. Captures nest.
class ErrorCapture {
 public:
  explicit ErrorCapture(bool echoToStderr = false);
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void LogErrorLine(const std::string& line);
  std::vector<std::string> lines_;
  bool echo_;
  ErrorCapture* outer_;
};

}  // namespace vx
