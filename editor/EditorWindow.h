// `vornex edit`'s window: Dear ImGui panels (hierarchy, inspector, console)
// around a viewport the game's renderer draws, on SDL2 and OpenGL 3.3. The
// window only reads and asks: every change goes through the session's edits.
#pragma once

#include "editor/timeline/GhostPath.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace vx {
struct WorldSetup;
}

namespace vx::editor {

struct EditorOptions {
  std::filesystem::path scene;    // the scene file to edit
  bool newScene = false;          // `scene` does not exist yet: open a new, empty scene to be saved there
  std::filesystem::path content;  // the content folder its assets are in
  // The game's part of the editor's worlds (MakeEditorWorld); the window adds its own.
  std::function<void(WorldSetup&)> plan;
  // Plays the edited text headless in autoplay for the timeline's ghost path; empty: no ghost.
  GhostSimulation simulate;
  int width = 1600, height = 900;
  uint64_t frameLimit = 0;  // quit after this many frames (0: when the window closes)
  // On quit: what the editor showed (selection, title, frame times, console)
  // as JSON, and the window's last frame as a PNG. Empty: none.
  std::filesystem::path report, screenshot;
};

// 0 when the editor closed normally; 1 when the window or the renderer could not be opened. A scene that
// cannot be read opens as an empty stand-in (SceneDocument::StandIn), its error in the console; a new
// scene (`newScene`) opens empty (SceneDocument::New).
int RunEditor(const EditorOptions& options);

}  // namespace vx::editor
