// A sequence: tweens and waits played one after another.
#pragma once

#include "engine/tween/TweenHandle.h"

namespace vx {

// Made by Tweens::NewSequence(); a handle like TweenHandle (Kill kills the
// sequence and every tween in it, none completed). Build it in the frame it is
// made: it starts playing at the next tween step, and from then on it is closed.
//
// Each appended tween begins when the one before it has finished, and reads its
// start value then. A tween inside a sequence that is killed, or whose target is
// destroyed, stops writing but keeps its place in time, so later steps play when
// they were meant to.
class TweenSequence : public TweenHandle {
 public:
  TweenSequence() = default;

  // Takes a tween that has not started playing yet (made this frame) out of the
  // library's own list and into this sequence. A tween that already plays, ended,
  // belongs to a sequence or is itself a sequence is refused with an error line,
  // and so is any append once the sequence has started.
  TweenSequence& Append(const TweenHandle& tween);
  // A pause of `seconds` (negative counts as 0, with an error line).
  TweenSequence& AppendWait(float seconds);

 private:
  friend class Tweens;
  explicit TweenSequence(const TweenHandle& handle) : TweenHandle(handle) {}
};

}  // namespace vx
