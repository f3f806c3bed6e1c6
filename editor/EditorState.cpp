/*
 * Holds a panel's edit until the frame is over, starts and stops play, passes window events to the
 * run, and keeps the selection consistent. The main selected object is a member of the selection,
 * or null when that is empty, and the selection functions here keep it so.
 */
#include "editor/EditorState.h"

#include "engine/audio/WindowClock.h"
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

namespace vx::editor {

void EditorState::Request(std::function<Edit()> make, std::string mergeKey) {
  requested_ = std::move(make);
  mergeKey_ = std::move(mergeKey);
}

bool EditorState::ApplyRequested() {
  if (!requested_) return false;
  auto make = std::move(requested_);
  // A moved-from std::function may still hold something, so it is emptied by hand; otherwise the
  // edit could run again next frame.
  requested_ = nullptr;
  const std::string key = std::move(mergeKey_);
  const std::string before = session->Document().Text();
  session->Apply([&] {
    Edit edit = make();
    // The key given with the request replaces whatever key the edit came with.
    edit.mergeKey = key;
    return edit;
  });
  return session->Document().Text() != before;
}

void EditorState::TogglePlay() {
  if (play) {
    play.reset();
    // This pointed into the world the run owned, which is gone now.
    playRenderer = nullptr;
    drawnView.clear();  // the viewport shows the edited scene again
  } else if (startPlay) {
    startPlay();
  }
}

void EditorState::ForwardToPlay(const SDL_Event& event, bool typing) {
  if (!play) return;
  QueuedInput& input = play->Input();
  // Each counts in the step that holds its moment, as in the game.
  const double at = play->StampOf(WindowClock::WallOfEvent(event.common.timestamp));
  // Window pixels count down from the top, the run's count up from the bottom: with the viewport
  // at y 100 and 400 high, window y 150 becomes 350.
  const auto place = [&](int x, int y) {
    return Vec2(static_cast<float>(x) - viewport.x, viewport.height - (static_cast<float>(y) - viewport.y));
  };
  const auto inside = [&](int x, int y) {
    const Vec2 p = place(x, y);
    return p.x >= 0 && p.y >= 0 && p.x < viewport.width && p.y < viewport.height;
  };
  switch (event.type) {
    case SDL_MOUSEMOTION:
      input.PointerMove(place(event.motion.x, event.motion.y), at);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && inside(event.button.x, event.button.y))
        input.PointerDown(place(event.button.x, event.button.y), at);
      break;
    case SDL_MOUSEBUTTONUP:
      // Unlike a press, a release counts outside the viewport too, so a drag that ends there does
      // not leave the pointer down.
      if (event.button.button == SDL_BUTTON_LEFT) input.PointerUp(place(event.button.x, event.button.y), at);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      // Key repeats are dropped, so a held key is one press.
      if (typing || event.key.repeat || (key != SDLK_SPACE && key != SDLK_ESCAPE)) break;
      const int32_t code = key == SDLK_SPACE ? 32 : 27;
      if (event.type == SDL_KEYDOWN)
        input.KeyDown(code, at);
      else
        input.KeyUp(code, at);
      break;
    }
    default:
      break;
  }
}

void ToggleSelected(EditorState& state, const nlohmann::json& id) {
  if (id.is_null()) return;
  if (state.selection.erase(id)) {
    // When the main object is taken out, the first in the set's order follows it, not the one
    // clicked before.
    if (state.selected == id) state.selected = state.selection.empty() ? nlohmann::json() : *state.selection.begin();
    return;
  }
  state.selection.insert(id);
  state.selected = id;
}

void PruneSelection(EditorState& state) {
  const SceneDocument& doc = state.session->Document();
  std::erase_if(state.selection, [&](const nlohmann::json& id) { return !doc.Find(id); });
  if (!state.selected.is_null() && !state.selection.count(state.selected))
    state.selected = state.selection.empty() ? nlohmann::json() : *state.selection.begin();
}

void Select(EditorState& state, const nlohmann::json& id) {
  state.selected = id;
  state.selection.clear();
  if (id.is_null()) return;
  state.selection.insert(id);
  const SceneDocument& doc = state.session->Document();
  // Climbs parent by parent until there is none or it is not found; selecting C under B under A
  // opens B and A, but not C itself.
  for (auto place = doc.Find(id); place;) {
    const nlohmann::json parent = doc.Entry(*place).value("parent", nlohmann::json());
    if (parent.is_null()) break;
    state.expanded.insert(parent);
    place = doc.Find(parent);
  }
}

}  // namespace vx::editor
