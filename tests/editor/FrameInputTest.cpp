// The window's input taken a frame at a time, without a window: what a busy
// machine queues between two frames (a click, a shift-click, a key tap, a
// whole drag) reaches the frames one press or release each, so the GUI sees
// every state the events went through.
#include "editor/FrameInput.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vx::editor {
namespace {

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 modifiers, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = modifiers;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Leave() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_LEAVE;
  return e;
}

// What the GUI sees in one frame: "L" while the left button is down, "R" the right, "s" with shift, the
// pointer, and how many events the frame took.
std::string Shown(const FrameInput& input, size_t taken) {
  std::string out;
  if (input.Buttons()[0]) out += "L";
  if (input.Buttons()[1]) out += "R";
  if (input.Modifiers() & KMOD_SHIFT) out += "s";
  if (const auto& p = input.Pointer())
    out += "@" + std::to_string(static_cast<int>(p->first)) + "," + std::to_string(static_cast<int>(p->second));
  return out + " (" + std::to_string(taken) + ")";
}

// Frames run until the queue is empty, as the window's loop does.
std::vector<std::string> Frames(std::deque<SDL_Event> queue) {
  FrameInput input(KMOD_NONE);
  std::vector<std::string> frames;
  const auto poll = [&](SDL_Event& e) {
    if (queue.empty()) return false;
    e = queue.front();
    queue.pop_front();
    return true;
  };
  while (!queue.empty()) {
    size_t taken = 0;
    input.Take(poll, [&](SDL_Event&) { ++taken; });
    frames.push_back(Shown(input, taken));
  }
  return frames;
}

TEST(FrameInputTest, EveryPressAndReleaseQueuedBetweenTwoFramesReachesAFrameOfItsOwn) {
  const struct {
    const char* name;
    std::deque<SDL_Event> queued;
    std::vector<std::string> frames;
  } cases[] = {
      {"a click: down in one frame, up in the next",
       {Motion(10, 20), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20)},
       {"L@10,20 (2)", "@10,20 (1)"}},
      {"a drag: pressed where it starts, released where it ends",
       {Motion(10, 20), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), Motion(30, 20), Motion(50, 25),
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 25)},
       {"L@10,20 (2)", "@50,25 (3)"}},
      {"a shift-click: the click sees shift held",
       {Key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0),
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0), Key(SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE)},
       {"s (1)", "Ls (1)", "s (1)", " (1)"}},
      {"a key tap: down and up in frames of their own; repeats do not split frames",
       {Key(SDL_KEYDOWN, SDLK_DELETE, KMOD_NONE), Key(SDL_KEYDOWN, SDLK_DELETE, KMOD_NONE, true),
        Key(SDL_KEYDOWN, SDLK_DELETE, KMOD_NONE, true), Key(SDL_KEYUP, SDLK_DELETE, KMOD_NONE)},
       {" (1)", " (3)"}},
      {"a right drag over a left one",
       {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0),
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0)},
       {"L (1)", "LR (1)", "R (1)", " (1)"}},
      {"the pointer leaves: forgotten, unless a button is held (a drag out of the window)",
       {Motion(5, 5), Leave(), Motion(6, 6), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 6, 6), Leave()},
       {"L@6,6 (4)", "L@6,6 (1)"}},
      {"motion alone: one frame takes it all", {Motion(1, 1), Motion(2, 2), Motion(3, 3)}, {"@3,3 (3)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Frames(c.queued), c.frames) << c.name;
}

TEST(FrameInputTest, AFrameWithNoEventSaysSoAndKeepsWhatTheLastLeft) {
  FrameInput input(KMOD_LCTRL);
  std::deque<SDL_Event> queue = {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0)};
  const auto poll = [&](SDL_Event& e) {
    if (queue.empty()) return false;
    e = queue.front();
    queue.pop_front();
    return true;
  };
  EXPECT_TRUE(input.Take(poll, [](SDL_Event&) {}));
  EXPECT_FALSE(input.Take(poll, [](SDL_Event&) {}));
  EXPECT_TRUE(input.Buttons()[0]) << "held until released";
  EXPECT_EQ(input.Modifiers(), KMOD_LCTRL) << "as the window system said at the start";
}

}  // namespace
}  // namespace vx::editor
