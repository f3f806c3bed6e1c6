#include "editor/CaptureRun.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/Animations/AuthoringCaptures.h"

namespace vx::editor {

namespace {

// Every leaf (a value that is not an object) that differs, with its path.
void Diff(const nlohmann::json& before, const nlohmann::json& after, std::vector<std::string>& path,
          std::vector<CapturedField>& out) {
  if (before.is_object() && after.is_object()) {
    for (const auto& [key, value] : after.items()) {
      path.push_back(key);
      Diff(before.contains(key) ? before[key] : nlohmann::json(), value, path, out);
      path.pop_back();
    }
    return;
  }
  if (before != after) out.push_back({path, before, after});
}

}  // namespace

CaptureResult RunCapture(Component& component, const VornexTemplate::Animations::AuthoringCapture& capture,
                         WriteContext& ids) {
  const ComponentType& type = component.Type();
  const nlohmann::json before = WriteRecord(type.layout, type.record(component), ids);
  CaptureResult result;
  {
    ErrorCapture errors;
    capture.run(component);
    result.errors = errors.Lines();
  }
  const nlohmann::json after = WriteRecord(type.layout, type.record(component), ids);
  for (const FieldInfo& field : type.layout.fields) {
    // A component's own state is no scene data: the reader would refuse it in the file.
    if (field.internal) continue;
    std::vector<std::string> path = {field.name};
    Diff(before[field.name], after[field.name], path, result.changes);
  }
  return result;
}

}  // namespace vx::editor
