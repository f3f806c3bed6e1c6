/*
 * Walks a component's JSON values alongside its field types and reports the object references
 * found. Walk and WalkRecord call each other for nested lists and records, sharing one path that
 * grows on the way down and shrinks on the way back.
 */
#include "editor/SceneReferences.h"

#include "engine/core/ComponentType.h"
#include "engine/core/FieldType.h"

namespace vx::editor {

namespace {

using Kind = FieldType::Kind;

void Walk(const FieldType& type, const nlohmann::json& value, JsonPath& path,
          const std::function<void(const Reference&)>& visit);

void WalkRecord(const RecordLayout& layout, const nlohmann::json& value, JsonPath& path,
                const std::function<void(const Reference&)>& visit) {
  if (!value.is_object()) return;
  for (const FieldInfo& field : layout.fields) {
    auto it = value.find(field.name);
    // Fields absent from the JSON are skipped, and keys the layout does not know are never looked
    // at.
    if (it == value.end()) continue;
    path.emplace_back(field.name);
    Walk(field.type, *it, path, visit);
    path.pop_back();
  }
}

void Walk(const FieldType& type, const nlohmann::json& value, JsonPath& path,
          const std::function<void(const Reference&)>& visit) {
  switch (type.kind) {
    case Kind::ObjectRef:
    case Kind::ComponentRef:
      // An empty reference is not reported. The Reference holds its own copy of path, but id
      // points into the JSON and lasts only as long as that value.
      if (!value.is_null()) visit({path, &value, false});
      return;
    case Kind::List:
      if (!value.is_array()) return;
      for (size_t i = 0; i < value.size(); ++i) {
        path.emplace_back(i);
        Walk(*type.element, value[i], path, visit);
        path.pop_back();
      }
      return;
    case Kind::Record:
      WalkRecord(type.record(), value, path, visit);
      return;
    case Kind::Events:
      if (!value.is_array()) return;
      for (size_t i = 0; i < value.size(); ++i) {
        // The check must come first, as [] on a const JSON object requires the key to exist.
        if (!value[i].is_object() || !value[i].contains("target")) continue;
        path.emplace_back(i);
        path.emplace_back(std::string("target"));
        visit({path, &value[i]["target"], true});
        path.pop_back();
        path.pop_back();
      }
      return;
    default:
      return;
  }
}

}  // namespace

void ForEachReference(const ComponentType& type, const nlohmann::json& fields,
                      const std::function<void(const Reference&)>& visit) {
  JsonPath path;
  WalkRecord(type.layout, fields, path, visit);
}

}  // namespace vx::editor
