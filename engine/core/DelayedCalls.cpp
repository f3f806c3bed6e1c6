#include "engine/core/DelayedCalls.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {
// Game time is a sum of frame deltas; this absorbs its rounding so a call due at
// exactly one second runs in the frame that reaches one second.
constexpr double kTimeSlack = 1e-9;
}  // namespace

void DelayedCalls::Schedule(Component& target, std::string_view operation, double now, double delay, double interval) {
  if (!target.Type().FindOperation(operation)) {
    LogError("{}: cannot schedule unknown operation \"{}\"", target.Type().name, operation);
    return;
  }
  if (interval >= 0.0 && !(interval > kMinInterval)) {
    LogError("{}.{}: repeat interval {} is too small; not scheduled", target.Type().name, operation, interval);
    return;
  }
  if (!std::isfinite(delay)) delay = 0.0;
  calls_.push_back({Weak<Component>(&target), &target, std::string(operation), now + std::max(0.0, delay), interval,
                    nextSequence_++});
}

void DelayedCalls::Cancel(const Component& target) {
  for (auto& c : calls_)
    if (c.key == &target) c.cancelled = true;
}

void DelayedCalls::Cancel(const Component& target, std::string_view operation) {
  for (auto& c : calls_)
    if (c.key == &target && c.operation == operation) c.cancelled = true;
}

bool DelayedCalls::IsScheduled(const Component& target, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.key == &target && c.operation == operation && c.target.Get();
  });
}

void DelayedCalls::RunDue(double now) {
  const uint64_t firstNew = nextSequence_;
  for (;;) {
    // Earliest due call; the list is short (a few per component at most).
    Call* next = nullptr;
    for (auto& c : calls_) {
      if (c.cancelled || c.sequence >= firstNew || c.due > now + kTimeSlack) continue;
      if (!next || c.due < next->due || (c.due == next->due && c.sequence < next->sequence)) next = &c;
    }
    if (!next) break;
    Component* target = next->target.Get();
    if (!target) {
      next->cancelled = true;
      continue;
    }
    if (next->interval < 0.0)
      next->cancelled = true;
    else
      next->due += next->interval;
    const std::string operation = next->operation;  // the call may reschedule and grow the list
    target->Type().Call(*target, operation);
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target.Get(); });
}

}  // namespace vx
