// What the editor's panels share while the window is open: the session, the
// selection, the viewport's camera and the edit a panel asked for this frame.
// Panels draw from the document and the live scene and never change either
// while drawing: the one requested edit is applied after the frame, so no
// panel holds a pointer into a world that a rebuild replaced.
#pragma once

#include "editor/EditorCamera.h"
#include "editor/EditorSession.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>

namespace vx {
class AssetLibrary;
class Camera;
class Renderer;
class SceneObject;
}  // namespace vx

namespace vx::editor {

struct EditorState {
  EditorSession* session = nullptr;
  AssetLibrary* assets = nullptr;
  Renderer* renderer = nullptr;
  Camera* viewCamera = nullptr;  // on an object of the editor's own, kept across rebuilds

  nlohmann::json selected;  // the id of the selected object or template; null for none
  EditorCamera camera;
  bool focusName = false;  // the inspector puts the keyboard in the name field (F2)
  bool frameSelection = false;

  // What the viewport last drew from: it draws again only when one of them changes.
  std::string drawnView;
  bool redrew = false;  // this frame drew the scene again

  std::string search;                 // the hierarchy's filter: name, tag or component type
  std::set<nlohmann::json> expanded;  // hierarchy rows open

  // Asks for an edit after this frame; a later request in the same frame wins.
  void Request(std::function<Edit()> make, std::string mergeKey = {});
  // Applies what was asked for; true when the document changed.
  bool ApplyRequested();

 private:
  std::function<Edit()> requested_;
  std::string mergeKey_;
};

// The panels, each drawn in its own ImGui window inside `area` (x, y, width, height).
struct PanelArea {
  float x, y, width, height;
};
void DrawHierarchy(EditorState& state, const PanelArea& area);
void DrawInspector(EditorState& state, const PanelArea& area);
void DrawConsole(EditorState& state, const PanelArea& area);
void DrawViewport(EditorState& state, const PanelArea& area);

// The object a click or a search found, its ancestors opened in the hierarchy.
void Select(EditorState& state, const nlohmann::json& id);

}  // namespace vx::editor
