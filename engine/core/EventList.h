#pragma once

#include "engine/core/Handle.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class Component;

// A designer-bound list of listeners, each a named operation of a component
// with optional constant arguments, invoked in order without arguments from code.
//
// A listener may invoke lists itself, this one included (a turn listener that
// turns again). Such nesting is cut short rather than left to overflow the
// stack: an invocation beyond kMaxReentry of the same list, or beyond
// kMaxNesting of lists in all, is skipped with one error line naming the list.
class EventList {
 public:
  struct Listener {
    Weak<Component> target;  // a destroyed target is skipped
    std::string operation;
    std::shared_ptr<const nlohmann::json> args;  // constant arguments; null for none
  };

  // Invocations of one list inside each other; the first counts.
  static constexpr int kMaxReentry = 4;
  // Invocations of any lists inside each other: a chain of distinct lists, each
  // calling the next, is as deep as the scene is long.
  static constexpr int kMaxNesting = 32;

  void AddListener(Component& target, std::string operation);
  void AddListener(Component& target, std::string operation, const nlohmann::json& args);
  void Invoke() const;
  bool Empty() const { return listeners.empty(); }

  std::vector<Listener> listeners;
  // "Object/Type.field.path", given to every list of a component built from
  // scene data (LabelEventLists); lets the runner report which lists fired.
  std::string label;

  // Called on every Invoke (the runner records fired events). One observer at a time.
  static void SetObserver(std::function<void(const EventList&)> observer);

 private:
  // State of invocations under way: a copy of the list starts afresh.
  struct InvokeState {
    int depth = 0;              // invocations of this list now running
    bool reportedDeep = false;  // the one error line was written
    InvokeState() = default;
    InvokeState(const InvokeState&) {}
    InvokeState& operator=(const InvokeState&) { return *this; }
  };
  mutable InvokeState state_;
};

}  // namespace vx
