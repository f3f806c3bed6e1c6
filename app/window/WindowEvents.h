#pragma once

#include "engine/input/Input.h"
#include "engine/render/GlContext.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vx {

// Turns SDL events into pointer and key events in drawable pixels, origin
// bottom left. Touch drives the primary pointer with its first finger; the
// mouse events SDL makes up from touches are ignored, so a tap counts once.
class WindowEvents {
 public:
  explicit WindowEvents(const GlContext& window) : window_(window) {}

  // Where pointer and key events go; none while a script plays the run (they are dropped).
  void SetInput(QueuedInput* input) { input_ = input; }
  // The game time of an event SDL stamped at these milliseconds (WindowClock);
  // without it, events count in the next step.
  void SetStamp(std::function<double(uint32_t ticks)> stamp) { stamp_ = std::move(stamp); }

  // False when the window was asked to close.
  bool Pump();
  // The files dropped on the window since the last call, their paths as the system gives them.
  std::vector<std::string> TakeDroppedFiles() { return std::exchange(dropped_, {}); }
  // False from the window's losing the focus (or being minimised or hidden:
  // a browser's page in the background) until it has it again (or is shown or restored).
  bool Focused() const { return focused_; }

 private:
  static std::optional<int32_t> KeyCode(SDL_Keycode sym);
  Vec2 FromWindow(int x, int y) const;
  Vec2 FromTouch(float x, float y) const;

  const GlContext& window_;
  QueuedInput* input_ = nullptr;
  std::function<double(uint32_t)> stamp_;
  bool fingerDown_ = false;
  bool focused_ = true;
  SDL_FingerID finger_ = 0;  // the finger driving the pointer, while fingerDown_
  std::vector<std::string> dropped_;
};

}  // namespace vx
