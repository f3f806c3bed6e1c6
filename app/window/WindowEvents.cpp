/*
 * Drains SDL's event queue and turns mouse, touch and key events into time-stamped queued input.
 * Pump also tracks focus and collects dropped file paths. Positions are converted to drawable
 * pixels with y pointing up, whereas SDL's point down. One finger at a time acts as the pointer.
 */
#include "app/window/WindowEvents.h"

#include <algorithm>

namespace vx {

bool WindowEvents::Pump() {
  QueuedInput dropped;
  // Without a target, input lands in a throwaway queue, so focus, drops and quit are still
  // handled.
  QueuedInput& in = input_ ? *input_ : dropped;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    const double at = stamp_ ? stamp_(e.common.timestamp) : QueuedInput::kNow;
    switch (e.type) {
      case SDL_QUIT:
        // Returns at once; events behind the quit stay in SDL's queue.
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL can also report touches as mouse events. Those are skipped, or a tap would count
        // twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
          in.PointerDown(FromWindow(e.button.x, e.button.y), at);
        else
          in.PointerUp(FromWindow(e.button.x, e.button.y), at);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) in.PointerMove(FromWindow(e.motion.x, e.motion.y), at);
        break;
      case SDL_FINGERDOWN:
        // Further fingers are ignored until the first one lifts.
        if (!fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          in.PointerDown(FromTouch(e.tfinger.x, e.tfinger.y), at);
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && finger_ == e.tfinger.fingerId) in.PointerMove(FromTouch(e.tfinger.x, e.tfinger.y), at);
        break;
      case SDL_FINGERUP:
        if (fingerDown_ && finger_ == e.tfinger.fingerId) {
          in.PointerUp(FromTouch(e.tfinger.x, e.tfinger.y), at);
          fingerDown_ = false;
        }
        break;
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, so a held key gives one KeyDown.
        if (!e.key.repeat) {
          if (auto k = KeyCode(e.key.keysym.sym)) in.KeyDown(*k, at);
        }
        break;
      case SDL_KEYUP:
        if (auto k = KeyCode(e.key.keysym.sym)) in.KeyUp(*k, at);
        break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          dropped_.emplace_back(e.drop.file);
          // SDL hands over ownership of the path, so it is freed once copied.
          SDL_free(e.drop.file);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            e.window.event == SDL_WINDOWEVENT_HIDDEN)
          focused_ = false;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED)
          focused_ = true;
        break;
      default:
        break;
    }
  }
  return true;
}

// Scenes store ASCII key codes, which SDL's key codes match below 128.
std::optional<int32_t> WindowEvents::KeyCode(SDL_Keycode sym) {
  if (sym > 0 && sym < 128) return static_cast<int32_t>(sym);
  return std::nullopt;
}
Vec2 WindowEvents::FromWindow(int x, int y) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_.Window(), &ww, &wh);
  window_.DrawableSize(dw, dh);
  // Window units can differ from pixels: with an 800 x 600 window on a 1600 x 1200 drawable, (100,
  // 50) becomes (200, 1100).
  const float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
  const float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
  return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
}
Vec2 WindowEvents::FromTouch(float x, float y) const {
  int dw = 1, dh = 1;
  window_.DrawableSize(dw, dh);
  // SDL gives touches as fractions from 0 to 1, so the window's size is not needed.
  return {x * static_cast<float>(dw), (1.0f - y) * static_cast<float>(dh)};
}

}  // namespace vx
