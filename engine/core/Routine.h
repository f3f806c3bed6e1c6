#pragma once

// libc++ before 14 (the web build's) has coroutines only as the Coroutines TS,
// which the compiler still accepts for C++20 code; the names used here are the same.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <utility>

namespace vx {

// Awaitables of a routine.
struct NextFrame {};  // resume in the routine phase of the next frame
struct WaitSeconds {  // resume in the first routine phase at least this much game time later
  double seconds = 0.0;
};

// A resumable routine: a C++20 coroutine that returns Routine and waits with
// `co_await vx::NextFrame{}` or `co_await vx::WaitSeconds{s}`. It is started by
// Component::StartRoutine and owned by the world from then on.
class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Frame, Seconds };
    Wait wait = Wait::None;
    double seconds = 0.0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame) {
      wait = Wait::Frame;
      return {};
    }
    std::suspend_always await_transform(WaitSeconds w) {
      wait = Wait::Seconds;
      seconds = w.seconds;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Names one started routine so it can be stopped; 0 is none.
struct RoutineHandle {
  uint64_t id = 0;
};

}  // namespace vx
