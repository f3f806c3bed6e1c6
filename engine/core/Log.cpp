/*
 * Sends each error line to every live capture, from the innermost outwards, and to stderr when
 * there is no capture or at least one of them asks for the echo.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace vx {

namespace {
ErrorCapture* g_capture = nullptr;  // innermost live capture
}

ErrorCapture::ErrorCapture(bool echoToStderr) : echo_(echoToStderr), outer_(g_capture) { g_capture = this; }

// Captures must end in reverse order of creation, as scoped locals do, or the chain would point at
// a dead one.
ErrorCapture::~ErrorCapture() { g_capture = outer_; }

bool ErrorCapture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void LogErrorLine(const std::string& line) {
  bool echo = g_capture == nullptr;
  for (ErrorCapture* c = g_capture; c; c = c->outer_) {
    c->lines_.push_back(line);
    echo = echo || c->echo_;
  }
  if (echo) std::fprintf(stderr, "error: %s\n", line.c_str());
}

}  // namespace vx
