// Runs one authoring capture on a live component and says which of its
// fields the capture changed, leaf by leaf in the order the component
// declares them, with the error lines it logged. Shared by `vornex capture`
// and the scene editor, so both store the same values and report the same lines.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vx {
class Component;
class WriteContext;
}  // namespace vx
namespace VornexTemplate::Animations {
struct AuthoringCapture;
}

namespace vx::editor {

struct CapturedField {
  std::vector<std::string> path;  // field names from the component down
  nlohmann::json before, after;
};

struct CaptureResult {
  std::vector<CapturedField> changes;
  std::vector<std::string> errors;  // what the capture logged (a missing reference)
};

// `ids` writes references as the scene file holds them.
CaptureResult RunCapture(Component& component, const VornexTemplate::Animations::AuthoringCapture& capture,
                         WriteContext& ids);

}  // namespace vx::editor
