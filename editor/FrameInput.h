// The window's input, a frame at a time. The GUI library reads buttons, keys
// and modifiers as states once a frame, and its window backend takes them
// from the window system's state, which is already that of the last event
// queued: on a busy machine a click, a key tap or a whole drag can arrive
// between two frames and be lost (a drag seen as a click, a shift-click as a
// plain one). So a frame takes events up to the first press or release, and
// the rest wait for the next; the buttons, modifiers and pointer it shows are
// those its events left.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keyboard.h>

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace vx::editor {

class FrameInput {
 public:
  explicit FrameInput(SDL_Keymod modifiers) : modifiers_(modifiers) {}

  // Hands this frame's events from `poll` (SDL_PollEvent's contract) to
  // `handle` in order, up to and including the first that presses or releases
  // a button or a key; the rest stay queued. False when there was none.
  bool Take(const std::function<bool(SDL_Event&)>& poll, const std::function<void(SDL_Event&)>& handle);

  // Left, right, middle, as the GUI numbers them: down as the frame's events left them.
  const std::array<bool, 3>& Buttons() const { return buttons_; }
  SDL_Keymod Modifiers() const { return modifiers_; }
  // Where the motion events put the pointer, until it left the window with no button held.
  const std::optional<std::pair<float, float>>& Pointer() const { return pointer_; }

 private:
  void Follow(const SDL_Event& event);

  SDL_Keymod modifiers_;
  std::array<bool, 3> buttons_{};
  std::optional<std::pair<float, float>> pointer_;
};

}  // namespace vx::editor
