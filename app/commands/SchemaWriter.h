// What the component registry says about scene files, for authoring tools:
// `vornex types` (every type, its fields and operations) and `vornex schema`
// (a JSON Schema of scene files, so an editor validates and completes them).
// Both read the registry only: register the types first.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vx {
class ComponentType;
}

namespace vx::app {

// One type as data: {"name", "priority", "ticks", "requires": [...],
// "fields": [{"name", "type", "default", "values"?, "fields"?, "help"?, "range"?}],
// "operations": [{"name", "arguments": [type names]}]}.
nlohmann::json DescribeType(const ComponentType& type);

// The same for people: the type, then a line per field (nested records
// indented) and a line per operation.
std::string TypeText(const ComponentType& type);

// A JSON Schema (draft-07) of scene files: the top level, objects, templates,
// assets, and for each registered component type the fields it takes.
nlohmann::json SceneSchema();

}  // namespace vx::app
