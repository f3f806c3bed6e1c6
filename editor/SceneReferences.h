// Finds the object references in a component's field values as a scene file
// holds them, following the component type's field registry: object and
// component fields, lists and records of them, and the targets of event-list
// listeners. Deleting and duplicating objects use it to clear references to
// what goes and to point a copy's references at the copy.
#pragma once

#include "editor/JsonTextEdit.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace vx {
class ComponentType;
}

namespace vx::editor {

struct Reference {
  JsonPath path;             // from the component's "fields" to the id (a listener's: to its "target")
  const nlohmann::json* id;  // the id as the file holds it
  bool listener = false;     // the target of an event-list listener, which cannot be null
};

// Every reference in `fields` (a component's "fields" object) in file order.
void ForEachReference(const ComponentType& type, const nlohmann::json& fields,
                      const std::function<void(const Reference&)>& visit);

}  // namespace vx::editor
