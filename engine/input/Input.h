// engine/input — the primary pointer (touch or left mouse button) and keys, as
// the game reads them each frame: held, pressed this frame, released this frame.
// Depends on engine/core. Where input comes from is an InputSource: the window
// (QueuedInput, fed from SDL events) or a script (ScriptedInput, headless runs).
#pragma once

#include "engine/core/FrameTime.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vx {

// Key codes as scenes store them: ASCII for printable keys and Escape.
namespace Key {
inline constexpr int32_t Backspace = 8;
inline constexpr int32_t Tab = 9;
inline constexpr int32_t Return = 13;
inline constexpr int32_t Escape = 27;
inline constexpr int32_t Space = 32;
// Letters are their lower-case ASCII codes ('a' = 97), digits theirs ('0' = 48).
}  // namespace Key

// What input did during one frame.
struct InputFrame {
  bool pointerHeld = false;      // down at the end of the frame, or pressed during it
  bool pointerPressed = false;   // went down during the frame
  bool pointerReleased = false;  // went up during the frame
  Vec2 pointerPosition{0.0f};    // screen pixels, origin bottom left
  std::vector<int32_t> keysPressed;
  std::vector<int32_t> keysHeld;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills `out` (reset by the caller) with this frame's input.
  virtual void Poll(const FrameTime& time, InputFrame& out) = 0;
};

class Input final : public Subsystem {
 public:
  void SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
  InputSource* Source() const { return source_.get(); }
  // Hands the source over (to be wrapped, say, by a recorder that passes it back in).
  std::unique_ptr<InputSource> TakeSource() { return std::move(source_); }

  void ReadInput(World& world) override;

  bool PointerHeld() const { return frame_.pointerHeld; }
  bool PointerPressed() const { return frame_.pointerPressed; }
  bool PointerReleased() const { return frame_.pointerReleased; }
  Vec2 PointerPosition() const { return frame_.pointerPosition; }
  bool KeyPressed(int32_t key) const;
  bool KeyHeld(int32_t key) const;
  const InputFrame& Frame() const { return frame_; }
  // The rest of this frame reads no press, hold or key: input the interface
  // has taken (a pause screen's) is not also a tap of the game's. The
  // interface's own clicks are read before, in the input phase.
  void Withhold() {
    const Vec2 at = frame_.pointerPosition;
    frame_ = InputFrame{};
    frame_.pointerPosition = at;
  }

 private:
  std::unique_ptr<InputSource> source_;
  InputFrame frame_;
};

// Events as they arrive (from the window), each stamped with the unscaled game
// time at which it happened: a step takes the events of its own time span (up
// to its unscaled game time), so a press counts in the step that contains its moment however
// late the displayed frame brought it in. Events stamped later than the step
// wait for their own. A press and release inside one step still count as a
// press that step. Unstamped events count in the next step.
class QueuedInput final : public InputSource {
 public:
  static constexpr double kNow = -1e300;  // a stamp that is due in the next step

  void PointerDown(Vec2 position, double at = kNow) { Queue({Kind::Down, position, 0, at}); }
  void PointerUp(Vec2 position, double at = kNow) { Queue({Kind::Up, position, 0, at}); }
  void PointerMove(Vec2 position, double at = kNow) { Queue({Kind::Move, position, 0, at}); }
  void KeyDown(int32_t key, double at = kNow) { Queue({Kind::KeyDown, Vec2(0.0f), key, at}); }
  void KeyUp(int32_t key, double at = kNow) { Queue({Kind::KeyUp, Vec2(0.0f), key, at}); }
  void Poll(const FrameTime& time, InputFrame& out) override;
  // Events not yet taken by a step.
  size_t Waiting() const { return pending_.size(); }

 private:
  enum class Kind { Down, Up, Move, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    Vec2 position;
    int32_t key;
    double at;  // unscaled game seconds; never earlier than the event queued before it
  };
  void Queue(Event e);
  void Apply(const Event& e);

  std::vector<Event> pending_;  // not yet taken by a step, in order
  bool down_ = false;
  bool pressedSinceLastPoll_ = false;
  bool releasedSinceLastPoll_ = false;
  Vec2 position_{0.0f};
  std::vector<int32_t> keysDown_;
  std::vector<int32_t> keysPressed_;
};

// Input given in advance, at frames or at seconds of game time. An event at
// seconds T happens in the first frame whose game time reaches T.
class ScriptedInput final : public InputSource {
 public:
  struct When {
    bool inSeconds = false;
    double at = 0.0;  // frame index, or seconds
  };
  static When AtFrame(uint64_t frame) { return {false, static_cast<double>(frame)}; }
  static When AtSeconds(double seconds) { return {true, seconds}; }

  // Pointer down at `when`, held for `frames` frames (at least 1), then up.
  // With a position (screen pixels, origin bottom left) the pointer goes down
  // and up there; without one it stays where the last press left it.
  void Tap(When when, uint32_t frames = 1, std::optional<Vec2> position = std::nullopt);
  // Pointer down from `from` until (not including) `until`.
  void Hold(When from, When until, std::optional<Vec2> position = std::nullopt);
  void Key(When when, int32_t key);
  void Poll(const FrameTime& time, InputFrame& out) override;
  bool Finished() const;

 private:
  struct Press {
    When from;
    When until;                    // pointer holds
    uint32_t frames = 0;           // taps: frames to hold once started
    int32_t key = -1;              // key presses; -1 for the pointer
    std::optional<Vec2> position;  // where the pointer goes down, if given
    int64_t startedAt = -1;        // frame the press began, once it has
    bool done = false;
  };
  static bool Reached(const When& w, const FrameTime& time);
  std::vector<Press> presses_;
  bool lastHeld_ = false;
  Vec2 position_{0.0f};  // the pointer's position, kept between presses
};

}  // namespace vx
