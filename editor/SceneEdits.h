// The edits the scene editor makes, each computed from the document as it
// stands: the edited text, what it did (the undo menu's words) and what a
// designer should know (references it cleared). An edit the document cannot
// take throws EditRefused with the reason. The edit history applies, undoes
// and redoes them (editor/EditHistory.h); the session checks each new text
// with the scene reader before it takes it (editor/EditorSession.h).
#pragma once

#include "editor/JsonTextEdit.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace vx {
class ComponentType;
}
namespace VornexTemplate::Animations {
struct AuthoringCapture;
}

namespace vx::editor {

class LiveScene;
class SceneDocument;

struct EditRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Edit {
  std::string description;         // "set Line/MainLine.mainObjects.Speed"
  std::string text;                // the document's text after the edit
  std::vector<std::string> notes;  // for the console: references cleared, capture errors
  // Successive edits with the same non-empty key (one drag) make one undo step.
  std::string mergeKey;
};

// A component's field (or a field of a nested record, down `fieldPath`) to `value`.
Edit SetField(const SceneDocument& doc, const nlohmann::json& objectId, size_t component, const JsonPath& fieldPath,
              const nlohmann::json& value);
// An object's own key: "name", "tag", "active", "position", "rotation" (Euler degrees) or "scale".
Edit SetObjectKey(const SceneDocument& doc, const nlohmann::json& objectId, const std::string& key,
                  const nlohmann::json& value);
// Switches a component on or off in the file ("enabled").
Edit SetComponentEnabled(const SceneDocument& doc, const nlohmann::json& objectId, size_t component, bool enabled);
// Adds a component, and after it the components it requires that the object lacks, as the reader would.
Edit AddComponent(const SceneDocument& doc, const nlohmann::json& objectId, const ComponentType& type);
// Refused, naming it, while another component of the object requires this one.
Edit RemoveComponent(const SceneDocument& doc, const nlohmann::json& objectId, size_t component);
// An empty object with a fresh id, under `parentId` (null: at the top).
Edit CreateObject(const SceneDocument& doc, const nlohmann::json& parentId, const std::string& name);
// The object and everything under it; references to them are cleared (a
// listener aimed at one is taken out) and listed in the notes.
Edit DeleteObject(const SceneDocument& doc, const nlohmann::json& objectId);
// A copy of the object and everything under it, beside it, with fresh ids;
// references inside the copy to the copied objects point into the copy.
Edit DuplicateObject(const SceneDocument& doc, const nlohmann::json& objectId);
// Moves the object under `parentId` (null: to the top) keeping where it is in
// the world; refused when the new parent is the object or lies under it.
Edit Reparent(const SceneDocument& doc, const LiveScene& live, const nlohmann::json& objectId,
              const nlohmann::json& parentId);
// Runs an authoring capture on the live component and stores what it changed, as `vornex capture` does.
Edit Capture(const SceneDocument& doc, LiveScene& live, const nlohmann::json& objectId, size_t component,
             const VornexTemplate::Animations::AuthoringCapture& capture);

// "Line" or "object 7" for messages.
std::string ObjectLabel(const SceneDocument& doc, const nlohmann::json& objectId);

}  // namespace vx::editor
