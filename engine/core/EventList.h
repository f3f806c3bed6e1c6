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
class EventList {
 public:
  struct Listener {
    Weak<Component> target;  // a destroyed target is skipped
    std::string operation;
    std::shared_ptr<const nlohmann::json> args;  // constant arguments; null for none
  };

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
};

}  // namespace vx
