/*
 * Hands SDL events to a handler in batches ending at a press or release, and tracks buttons,
 * modifiers and pointer from them. A quick click thus spans two calls instead of vanishing within
 * one.
 */
#include "editor/FrameInput.h"

#include <SDL2/SDL_mouse.h>

#include <algorithm>

namespace vx::editor {

namespace {

bool ChangesState(const SDL_Event& e) {
  // Key repeats don't end a batch: the key was already down.
  return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
         ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && !e.key.repeat);
}

}  // namespace

bool FrameInput::Take(const std::function<bool(SDL_Event&)>& poll, const std::function<void(SDL_Event&)>& handle) {
  SDL_Event event;
  bool any = false;
  while (poll(event)) {
    any = true;
    Follow(event);
    handle(event);
    // With motion, down, up queued, one call takes motion and down, the next takes up.
    if (ChangesState(event)) break;
  }
  return any;
}

void FrameInput::Follow(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      modifiers_ = static_cast<SDL_Keymod>(e.key.keysym.mod);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int index = e.button.button == SDL_BUTTON_LEFT     ? 0
                        : e.button.button == SDL_BUTTON_RIGHT  ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : -1;
      if (index >= 0) buttons_[static_cast<size_t>(index)] = e.type == SDL_MOUSEBUTTONDOWN;
      break;
    }
    case SDL_MOUSEMOTION:
      pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      break;
    case SDL_WINDOWEVENT:
      // A drag that leaves the window keeps its last position; leaving clears the pointer only
      // while no tracked button is held.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE &&
          std::none_of(buttons_.begin(), buttons_.end(), [](bool b) { return b; }))
        pointer_.reset();
      break;
    default:
      break;
  }
}

}  // namespace vx::editor
