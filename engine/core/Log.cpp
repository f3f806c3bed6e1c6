#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace vx {

namespace {
// Worker threads (the store's writer) log too: one line at a time, never during a capture's change.
std::mutex g_mutex;
ErrorCapture* g_capture = nullptr;  // innermost live capture
}  // namespace

ErrorCapture::ErrorCapture(bool echoToStderr) : echo_(echoToStderr) {
  std::lock_guard lock(g_mutex);
  outer_ = g_capture;
  g_capture = this;
}

ErrorCapture::~ErrorCapture() {
  std::lock_guard lock(g_mutex);
  g_capture = outer_;
}

bool ErrorCapture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void LogErrorLine(const std::string& line) {
  std::lock_guard lock(g_mutex);
  bool echo = g_capture == nullptr;
  for (ErrorCapture* c = g_capture; c; c = c->outer_) {
    c->lines_.push_back(line);
    echo = echo || c->echo_;
  }
  if (echo) std::fprintf(stderr, "error: %s\n", line.c_str());
}

}  // namespace vx
