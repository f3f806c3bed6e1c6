/*
 * Builds one InputFrame per ReadInput by polling the current source, then answers key queries from
 * that snapshot until the next read. QueuedInput replays stamped events into latched state, while
 * ScriptedInput works the frame out from a list of presses checked against frame count or game
 * time. Both carry state between polls and use up press edges as they report them, so a source
 * should be polled once per frame.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

#include <algorithm>

namespace vx {

void Input::ReadInput(World& world) {
  frame_ = InputFrame{};
  if (source_) source_->Poll(world.Time(), frame_);
  if (frame_.pointerPressed) frame_.pointerHeld = true;
  // Keeps KeyHeld true whenever KeyPressed is: a key that goes down and up between two polls
  // arrives in keysPressed but not in keysHeld.
  for (int32_t k : frame_.keysPressed)
    if (!KeyHeld(k)) frame_.keysHeld.push_back(k);
}

bool Input::KeyPressed(int32_t key) const {
  return std::find(frame_.keysPressed.begin(), frame_.keysPressed.end(), key) != frame_.keysPressed.end();
}

bool Input::KeyHeld(int32_t key) const {
  return std::find(frame_.keysHeld.begin(), frame_.keysHeld.end(), key) != frame_.keysHeld.end();
}

// ---- QueuedInput ------------------------------------------------------------

void QueuedInput::Queue(Event e) {
  // A platform's stamps come in order; one that does not (two clocks read a
  // moment apart) still must not overtake an event before it.
  if (!pending_.empty()) e.at = std::max(e.at, pending_.back().at);
  pending_.push_back(e);
}

void QueuedInput::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::Down:
      position_ = e.position;
      // A second Down without an Up moves the pointer but makes no new press.
      if (!down_) pressedSinceLastPoll_ = true;
      down_ = true;
      break;
    case Kind::Up:
      position_ = e.position;
      if (down_) releasedSinceLastPoll_ = true;
      down_ = false;
      break;
    case Kind::Move:
      position_ = e.position;
      break;
    case Kind::KeyDown:
      if (std::find(keysDown_.begin(), keysDown_.end(), e.key) != keysDown_.end()) break;  // key repeat
      keysDown_.push_back(e.key);
      keysPressed_.push_back(e.key);
      break;
    case Kind::KeyUp:
      std::erase(keysDown_, e.key);
      break;
  }
}

void QueuedInput::Poll(const FrameTime& time, InputFrame& out) {
  // Stamps are in unscaled game time, which a pause does not stop (the
  // resume click must come in); the slack absorbs the rounding of a sum of step deltas.
  size_t taken = 0;
  // Stopping at the first later stamp is enough because Queue never lets stamps decrease. A kNow
  // event queued behind one stamped 5.0 becomes 5.0 too and waits with it.
  for (; taken < pending_.size() && pending_[taken].at <= time.unscaledTime + 1e-9; ++taken) Apply(pending_[taken]);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
  out.pointerPressed = pressedSinceLastPoll_;
  out.pointerReleased = releasedSinceLastPoll_;
  out.pointerHeld = down_ || pressedSinceLastPoll_;
  out.pointerPosition = position_;
  out.keysPressed = std::move(keysPressed_);
  out.keysHeld = keysDown_;
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  keysPressed_.clear();
  pressedSinceLastPoll_ = releasedSinceLastPoll_ = false;
}

// ---- ScriptedInput ------------------------------------------------------------

void ScriptedInput::Tap(When when, uint32_t frames, std::optional<Vec2> position) {
  Press p;
  p.from = when;
  // Zero frames would make Poll treat the tap as a hold and test `until` instead.
  p.frames = std::max<uint32_t>(1, frames);
  p.position = position;
  presses_.push_back(p);
}

void ScriptedInput::Hold(When from, When until, std::optional<Vec2> position) {
  Press p;
  p.from = from;
  p.until = until;
  p.position = position;
  presses_.push_back(p);
}

void ScriptedInput::Key(When when, int32_t key) {
  Press p;
  p.from = when;
  p.key = key;
  presses_.push_back(p);
}

bool ScriptedInput::Reached(const When& w, const FrameTime& time) {
  // Game time is a sum of frame deltas; the slack absorbs its rounding.
  return w.inSeconds ? time.time + 1e-9 >= w.at : static_cast<double>(time.frameCount) >= w.at;
}

void ScriptedInput::Poll(const FrameTime& time, InputFrame& out) {
  const auto frame = static_cast<int64_t>(time.frameCount);
  bool held = false;
  for (Press& p : presses_) {
    if (p.done || !Reached(p.from, time)) continue;
    if (p.startedAt < 0) {
      p.startedAt = frame;
      if (p.position) position_ = *p.position;
    }
    if (p.key >= 0) {
      out.keysPressed.push_back(p.key);
      out.keysHeld.push_back(p.key);
      p.done = true;
      continue;
    }
    // A tap of 2 frames started at frame 10 is held at 10 and 11 and over at 12.
    const bool over = p.frames > 0 ? frame - p.startedAt >= static_cast<int64_t>(p.frames) : Reached(p.until, time);
    if (over) {
      p.done = true;
      continue;
    }
    held = true;
  }
  out.pointerPosition = position_;
  out.pointerHeld = held;
  // Edges come from all presses combined, so overlapping or back-to-back ones read as a single
  // press with no release between them.
  out.pointerPressed = held && !lastHeld_;
  out.pointerReleased = !held && lastHeld_;
  lastHeld_ = held;
}

bool ScriptedInput::Finished() const {
  // True for an empty script as well.
  return std::all_of(presses_.begin(), presses_.end(), [](const Press& p) { return p.done; });
}

}  // namespace vx
