/*
 * Runs bound operations in order, each called by name through its target's type. Invoke checks two
 * depth counters, one per list and one shared by all lists, then tells the observer, then calls
 * the listeners. The shared counter and the observer are unsynchronised globals, so invocations
 * must stay on one thread.
 */
#include "engine/core/EventList.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace vx {

namespace {
std::function<void(const EventList&)>& Observer() {
  static std::function<void(const EventList&)> observer;
  return observer;
}

int nesting = 0;  // invocations of any list now running (one thread drives them all)
}  // namespace

void EventList::SetObserver(std::function<void(const EventList&)> observer) { Observer() = std::move(observer); }

void EventList::AddListener(Component& target, std::string operation) {
  listeners.push_back({Weak<Component>(&target), std::move(operation), nullptr});
}

void EventList::AddListener(Component& target, std::string operation, const nlohmann::json& args) {
  // Copies of this listener share the one constant argument value.
  listeners.push_back({Weak<Component>(&target), std::move(operation), std::make_shared<const nlohmann::json>(args)});
}

void EventList::Invoke() const {
  // A list that keeps invoking itself runs at depths 0 to 3; the fifth call sees 4 and returns.
  if (state_.depth >= kMaxReentry || nesting >= kMaxNesting) {
    if (!state_.reportedDeep) {
      state_.reportedDeep = true;
      const std::string name = label.empty() ? "(unnamed)" : label;
      if (state_.depth >= kMaxReentry)
        LogError("event list {}: its listeners invoke it again, more than {} deep; deeper invocations are skipped",
                 name, kMaxReentry);
      else
        LogError("event list {}: event lists invoke each other more than {} deep; deeper invocations are skipped", name,
                 kMaxNesting);
    }
    return;
  }
  // The destructor lowers both counts even if a listener throws; counts left raised would in time
  // block later invocations.
  struct Running {
    int& depth;
    explicit Running(int& d) : depth(d) { ++depth, ++nesting; }
    ~Running() { --depth, --nesting; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(state_.depth);

  // Skipped invocations never get here, but an empty list is still reported.
  if (Observer()) Observer()(*this);
  static const nlohmann::json kNoArgs = nlohmann::json::array();
  // By index: a listener may add listeners to this very list.
  for (size_t i = 0; i < listeners.size(); ++i) {
    const Listener& l = listeners[i];
    Component* target = l.target.Get();
    if (!target) continue;
    target->Type().Call(*target, l.operation, l.args ? *l.args : kNoArgs);
  }
}

}  // namespace vx
