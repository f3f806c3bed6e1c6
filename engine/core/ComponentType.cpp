/*
 * Keeps a process-wide map from type name to component type and runs operations by name with JSON
 * arguments. The map stores addresses, so a registered type must outlive its last lookup. A call
 * finds the operation, checks the argument count and then invokes it; an unknown name, a wrong
 * count or a std::exception is logged and returned as false.
 */
#include "engine/core/ComponentType.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/NearestNames.h"

#include <nlohmann/json.hpp>

#include <map>

namespace vx {

namespace {
// Built on first use, so registration from another file's static initializers finds it ready;
// std::less<> allows lookup by string_view without making a string.
std::map<std::string, const ComponentType*, std::less<>>& ByName() {
  static std::map<std::string, const ComponentType*, std::less<>> types;
  return types;
}
}  // namespace

uint32_t NextComponentTypeId() {
  static uint32_t next = 0;
  return next++;
}

const FieldInfo* RecordLayout::Find(std::string_view name) const {
  for (const auto& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view opName) const {
  for (const auto& op : operations)
    if (op.name == opName) return &op;
  return nullptr;
}

bool ComponentType::Call(Component& target, std::string_view operation, const Json& args) const {
  const OperationInfo* op = FindOperation(operation);
  if (!op) {
    LogError("{} has no operation \"{}\"", name, operation);
    return false;
  }
  // Anything but an array counts as no arguments, so null passes for an operation of arity 0 and
  // fails for arity 1.
  const size_t given = args.is_array() ? args.size() : 0;
  if (given != op->arity) {
    LogError("{}.{} takes {} argument(s), given {}", name, operation, op->arity, given);
    return false;
  }
  try {
    op->call(target, args);
  } catch (const std::exception& e) {
    LogError("{}.{}: bad argument: {}", name, operation, e.what());
    return false;
  }
  return true;
}

bool ComponentType::Call(Component& target, std::string_view operation) const {
  static const Json kNoArgs = Json::array();
  return Call(target, operation, kNoArgs);
}

// A second type of the same name replaces the first.
void ComponentType::Register(const ComponentType& type) { ByName()[type.name] = &type; }

const ComponentType* ComponentType::Find(std::string_view typeName) {
  auto it = ByName().find(typeName);
  return it == ByName().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentType::Registered() {
  std::vector<const ComponentType*> out;
  for (const auto& [n, t] : ByName()) out.push_back(t);
  return out;
}

std::string DidYouMeanType(std::string_view typeName) {
  std::vector<std::string_view> names;
  for (const auto& [n, t] : ByName()) names.push_back(t->name);
  return DidYouMean(typeName, names);
}

}  // namespace vx
