// What the editor's panels share while the window is open: the session, the
// selection, the viewport's camera and the edit a panel asked for this frame.
// Panels draw from the document and the live scene and never change either
// while drawing: the one requested edit is applied after the frame, so no
// panel holds a pointer into a world that a rebuild replaced.
#pragma once

#include "editor/EditorCamera.h"
#include "editor/EditorSession.h"
#include "editor/HandleDrag.h"
#include "editor/PlaySession.h"
#include "editor/ViewProjector.h"
#include "editor/timeline/TimelineState.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>

union SDL_Event;

namespace vx {
class AssetLibrary;
class Camera;
class Renderer;
class SceneObject;
}  // namespace vx

namespace vx::editor {

// What a hierarchy row dragged carries: the object's id as JSON text.
inline constexpr const char* kObjectPayload = "VX_OBJECT_ID";

// A rectangle of the window in its pixels, origin top left.
struct PanelArea {
  float x, y, width, height;
};

struct EditorState {
  EditorSession* session = nullptr;
  AssetLibrary* assets = nullptr;
  Renderer* renderer = nullptr;
  Camera* viewCamera = nullptr;  // on an object of the editor's own, kept across rebuilds

  nlohmann::json selected;  // the object or template the inspector and the handle show; null for none
  // Every selected object, `selected` among them (shift + click adds and takes out); delete and
  // duplicate act on all of them.
  std::set<nlohmann::json> selection;
  EditorCamera camera;
  bool flying = false;           // the right button is held and a fly key went down (W A S D Q E): keys move the view
  bool focusName = false;        // the inspector puts the keyboard in the name field (F2)
  bool saveAsAsked = false;      // the Save As prompt opens this frame
  bool diskChangeAsked = false;  // the file changed on disk under unsaved changes: the prompt opens this frame
  std::string copied;            // the objects last copied (CopyObjects), for when the system clipboard is unusable

  // The selection's handle: move, turn or scale (W, E, R), along the world's
  // axes or the object's own (L), snapped to the steps set (G; Ctrl while
  // dragging snaps the other way).
  HandleMode handleMode = HandleMode::Translate;
  HandleSpace handleSpace = HandleSpace::World;
  Snapping snapping;
  bool frameSelection = false;

  // What the viewport last drew from: it draws again only when one of them changes.
  std::string drawnView;
  bool redrew = false;     // this frame drew the scene again
  OverlayCounts overlays;  // what the viewport last drew over the scene

  // While playing: the run, its renderer (the play world's own) and how to start one.
  std::unique_ptr<PlaySession> play;
  Renderer* playRenderer = nullptr;
  std::function<void()> startPlay;
  std::optional<double> playFrom;  // the next Play starts at this moment of the song ("Play from here")
  void TogglePlay();
  PanelArea viewport{0, 0, 0, 0};  // where the viewport's image was last shown
  uint64_t playedFrames = 0;       // frames run in play, all runs together
  // Presses over the viewport and the space and escape keys go to the run, in
  // its pixels (origin bottom left), as the window player's events do.
  void ForwardToPlay(const SDL_Event& event, bool typing);

  TimelineState timeline;  // the song, its beats, the playhead and the ghost path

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

// Each panel draws in its own ImGui window inside `area`.
void DrawHierarchy(EditorState& state, const PanelArea& area);
void DrawInspector(EditorState& state, const PanelArea& area);
void DrawConsole(EditorState& state, const PanelArea& area);
void DrawViewport(EditorState& state, const PanelArea& area);
void DrawTimeline(EditorState& state, const PanelArea& area);
// The ghost run's path over the scene, red where it ends short, and the line's place at the playhead.
void DrawGhostPath(const EditorState& state, ImDrawList& draw, const Projector& project);

// The object a click or a search found, alone, its ancestors opened in the hierarchy; null selects nothing.
void Select(EditorState& state, const nlohmann::json& id);
// Shift + click: adds the object to the selection, or takes it out when it is in.
void ToggleSelected(EditorState& state, const nlohmann::json& id);
// Drops what the document no longer has (an undo took it away).
void PruneSelection(EditorState& state);

}  // namespace vx::editor
