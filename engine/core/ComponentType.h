#pragma once

#include "engine/core/FieldType.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {

using Json = nlohmann::json;

class Component;
class ComponentType;
class ReadContext;
class SceneObject;
class WriteContext;
class RefRemap;

// A value in scene data could not be taken: wrong type, unknown field, dangling
// reference. `what()` is the message; `path` the field path inside the component.
struct FieldError : std::runtime_error {
  FieldError(std::string fieldPath, const std::string& message)
      : std::runtime_error(message), path(std::move(fieldPath)) {}
  std::string path;
};

// One designer-set field of a component or nested record, reached through the
// address of the record that holds it.
struct FieldInfo {
  std::string name;
  std::function<void(void* record, const Json& value, ReadContext& ctx)> read;
  std::function<Json(const void* record, WriteContext& ctx)> write;
  // Points references held by the field at their copies; empty when the field
  // can hold no references (the common case, so copies skip it).
  std::function<void(void* record, const RefRemap& remap)> remap;
  // Names the event lists held by the field ("prefix.field"); empty when it holds none.
  std::function<void(void* record, const std::string& prefix)> label;
  // For authoring tools: the note shown beside the field, the span an
  // editor keeps a number in (scene data is not clamped to it), and whether
  // the scene editor leaves the field out (run-time state a designer never
  // sets; scene files may still hold it).
  std::string help;
  std::optional<std::pair<float, float>> range;
  bool hidden = false;
  // State the component keeps for itself (a one-shot latch, a collected flag):
  // reports and traces show it, but scene data may not set it (the reader
  // refuses it, naming the field) and a saved scene leaves it out.
  bool internal = false;
  FieldType type;  // what the field holds, for `vornex types` and `vornex schema`
  // Whether the scene editor's inspector shows the field: neither hidden nor internal.
  bool ShownInEditor() const { return !hidden && !internal; }
};

struct RecordLayout {
  std::vector<FieldInfo> fields;
  const FieldInfo* Find(std::string_view name) const;
};

// A named operation callable from scene data (event lists, buttons, delayed
// calls, the runner). Arguments come as a JSON array of constants.
struct OperationInfo {
  std::string name;
  size_t arity = 0;
  std::vector<FieldType> arguments;  // one per argument, for authoring tools
  std::function<void(Component&, const Json& args)> call;
};

// A component that a type needs beside it on the same object (a pickup zone
// needs a collider). `matches` says whether a component is of the required
// kind (or derived from it); `added` is the type put on the object when it has
// none, the required kind itself or, for an abstract kind, the default the
// declaring type chose.
struct RequiredComponent {
  bool (*matches)(const Component& component) = nullptr;
  const ComponentType& (*added)() = nullptr;
  std::string name;  // the required kind, for messages
};

// Everything the engine knows about one component class: how to make and copy
// one, its execution-order priority, its fields and its operations. Built once
// per class from T::Describe; see VX_COMPONENT.
class ComponentType {
 public:
  std::string name;
  int priority = 0;        // lower ticks earlier; ties go by creation order
  int creationOrder = 0;   // lower runs OnCreate earlier among objects entering together; ties by creation order
  bool ticks = false;      // overrides Tick
  bool lateTicks = false;  // overrides LateTick
  bool triggers = false;   // overrides OnTriggerEnter or OnTriggerStay: acts on what enters a trigger volume
  std::unique_ptr<Component> (*create)() = nullptr;
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
  void* (*record)(Component&) = nullptr;  // the derived object's address, for fields
  RecordLayout layout;
  std::vector<OperationInfo> operations;
  // Added with the type when the object lacks them (SceneObject::AddComponent,
  // the scene reader); not destroyed while a component that needs them lives.
  std::vector<RequiredComponent> required;
  uint32_t id = 0;  // dense index, assigned on first use

  const OperationInfo* FindOperation(std::string_view operation) const;
  const FieldInfo* FindField(std::string_view field) const { return layout.Find(field); }

  // Calls an operation by name; false (with one error-log line) when unknown
  // or when the arguments do not fit.
  bool Call(Component& target, std::string_view operation, const Json& args) const;
  bool Call(Component& target, std::string_view operation) const;

  // Name lookup for scene files. Modules register their types once at start-up.
  static void Register(const ComponentType& type);
  static const ComponentType* Find(std::string_view typeName);
  static std::vector<const ComponentType*> Registered();
};

uint32_t NextComponentTypeId();

// "; did you mean Spinner?" naming the registered types nearest to an unknown
// type name; empty when none is near (engine/core/NearestNames.h).
std::string DidYouMeanType(std::string_view typeName);

}  // namespace vx
