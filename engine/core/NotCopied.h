#pragma once

#include <utility>

namespace vx {

// Run-time state of a component that a copy must not share (an engine-side body,
// a running tween): copying gives a default-constructed value.
template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) : value{} {}
  NotCopied& operator=(const NotCopied&) { return *this; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
};

}  // namespace vx
