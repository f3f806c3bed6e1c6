// The edits the scene editor makes, each computed from the document as it
// stands: the edited text, what it did (the undo menu's words) and what a
// designer should know (references it cleared). An edit the document cannot
// take throws EditRefused with the reason. The edit history applies, undoes
// and redoes them (editor/EditHistory.h); the session checks each new text
// with the scene reader before it takes it (editor/EditorSession.h).
#pragma once

#include "editor/JsonTextEdit.h"

#include <nlohmann/json.hpp>

#include <optional>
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
// One component's field on several objects, each to its own value, as one edit.
struct FieldValue {
  nlohmann::json objectId;
  size_t component = 0;  // its place in the object's list
  nlohmann::json value;
};
Edit SetFields(const SceneDocument& doc, const std::vector<FieldValue>& values, const JsonPath& fieldPath);
// Where the same component as `component` of `objectId` is on each of
// `others`: the n-th of its type on each, as it is the n-th of its type on its
// object. None unless every one of them has it.
std::optional<std::vector<size_t>> SameComponentOn(const SceneDocument& doc, const nlohmann::json& objectId,
                                                   size_t component, const std::vector<nlohmann::json>& others);
// Another selected object's new value when the one shown went from `shown`
// to `changed`: of a vector or a colour only the elements that moved, the
// object keeping its others; anything else `changed` whole.
nlohmann::json WithChangedElements(const nlohmann::json& other, const nlohmann::json& shown,
                                   const nlohmann::json& changed);
// An object's own key: "name", "tag", "active", "position", "rotation" (Euler degrees) or "scale".
Edit SetObjectKey(const SceneDocument& doc, const nlohmann::json& objectId, const std::string& key,
                  const nlohmann::json& value);
// The same key of several objects as one edit. With `element`, only that
// element of a vector key (position, rotation, scale) is set, each object
// keeping its other elements; `value` is then the element's number.
Edit SetObjectKeys(const SceneDocument& doc, const std::vector<nlohmann::json>& objectIds, const std::string& key,
                   const nlohmann::json& value, std::optional<size_t> element = std::nullopt);
// Switches a component on or off in the file ("enabled").
Edit SetComponentEnabled(const SceneDocument& doc, const nlohmann::json& objectId, size_t component, bool enabled);
// Adds a component, and after it the components it requires that the object lacks, as the reader would.
Edit AddComponent(const SceneDocument& doc, const nlohmann::json& objectId, const ComponentType& type);
// Refused, naming it, while another component of the object requires this one.
Edit RemoveComponent(const SceneDocument& doc, const nlohmann::json& objectId, size_t component);
// An empty object with a fresh id, under `parentId` (null: at the top).
Edit CreateObject(const SceneDocument& doc, const nlohmann::json& parentId, const std::string& name);
// An object with a mesh renderer of a built-in mesh ("Cube", "Plane"), under `parentId` (null: at the top).
Edit CreatePrimitive(const SceneDocument& doc, const nlohmann::json& parentId, const std::string& mesh);
// A copy of a template (and what is under it) among the scene's objects, at
// the top, with fresh ids; references inside it point into the copy.
Edit InstantiateTemplate(const SceneDocument& doc, const nlohmann::json& templateId);
// A copy of an object (and what is under it) as a new template, the same way.
Edit MakeTemplate(const SceneDocument& doc, const nlohmann::json& objectId);
// The object and everything under it; references to them are cleared (a
// listener aimed at one is taken out) and listed in the notes.
Edit DeleteObject(const SceneDocument& doc, const nlohmann::json& objectId);
// A copy of the object and everything under it, beside it, with fresh ids;
// references inside the copy to the copied objects point into the copy.
Edit DuplicateObject(const SceneDocument& doc, const nlohmann::json& objectId);
// The same for several objects as one edit (one undo step). An object under
// another of the list goes with that one. Duplicated together, they share one
// set of fresh ids: a reference from one copy to another copied object points
// at that object's copy.
Edit DeleteObjects(const SceneDocument& doc, const std::vector<nlohmann::json>& objectIds);
Edit DuplicateObjects(const SceneDocument& doc, const std::vector<nlohmann::json>& objectIds);
// What Copy puts on the clipboard: the objects and everything under them, as
// their entries, with the file they came from, marked {"copied": kCopiedObjects}.
inline constexpr const char* kCopiedObjects = "scene objects";
nlohmann::json CopyObjects(const SceneDocument& doc, const std::vector<nlohmann::json>& objectIds);
// Puts a copy of what CopyObjects took at the end of the scene's objects, with
// fresh ids, references among the copied pointing into the copy. A reference
// outward stays when the copy came from this scene and the object is still
// there; otherwise it is cleared (listed in the notes). A copied root stays
// under its parent when this scene's objects still have it.
Edit PasteObjects(const SceneDocument& doc, const nlohmann::json& copied);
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
