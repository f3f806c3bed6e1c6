/*
 * Runs named component operations in list order, after telling one process-wide observer. Targets
 * are held weakly, and a call that fails is logged by the component's type and its result ignored,
 * so later listeners still run.
 */
#include "engine/core/EventList.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

#include <nlohmann/json.hpp>

namespace vx {

namespace {
std::function<void(const EventList&)>& Observer() {
  static std::function<void(const EventList&)> observer;
  return observer;
}
}  // namespace

void EventList::SetObserver(std::function<void(const EventList&)> observer) { Observer() = std::move(observer); }

void EventList::AddListener(Component& target, std::string operation) {
  listeners.push_back({Weak<Component>(&target), std::move(operation), nullptr});
}

void EventList::AddListener(Component& target, std::string operation, const nlohmann::json& args) {
  // The arguments are copied once here; copies of the list then share that constant value.
  listeners.push_back({Weak<Component>(&target), std::move(operation), std::make_shared<const nlohmann::json>(args)});
}

void EventList::Invoke() const {
  // Setting an empty function turns reporting off, since calling one would throw.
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
