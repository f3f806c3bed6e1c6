#pragma once

#include "engine/core/Handle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class Component;

// Delayed calls of components' registered operations, by name, in game time.
// Due calls run in the routine phase of the frame, earliest due first (ties in
// scheduling order). A repeating call that fell behind (an interval shorter than
// the frame) catches up within the frame, one run per interval, so counts stay in
// step with time. Calls scheduled while calls run wait for the next frame.
class DelayedCalls {
 public:
  // Repeat intervals at or below this are refused: they would run without end.
  static constexpr double kMinInterval = 1e-5;

  void Schedule(Component& target, std::string_view operation, double now, double delay, double interval);
  void Cancel(const Component& target);
  void Cancel(const Component& target, std::string_view operation);
  bool IsScheduled(const Component& target, std::string_view operation) const;
  void RunDue(double now);
  void Clear() { calls_.clear(); }
  size_t Count() const { return calls_.size(); }

 private:
  struct Call {
    Weak<Component> target;
    const Component* key;  // identity for cancelling; never dereferenced
    std::string operation;
    double due;
    double interval;  // < 0 for a single call
    uint64_t sequence;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  uint64_t nextSequence_ = 0;
};

}  // namespace vx
