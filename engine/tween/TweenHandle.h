// A handle to one tween or sequence of the tween library.
#pragma once

#include "engine/core/Handle.h"

#include <cstdint>

namespace vx {

class Tweens;

// Refers to a tween by (slot, generation), so it stays safe to use after the
// tween ends, after the library is cleared, and after the library itself is
// gone: every call then does nothing. A default-constructed handle is none.
// Copies refer to the same tween.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Stops the tween where it is, without completing it: the property keeps the
  // value it reached. Does nothing for a finished or killed tween, or none.
  void Kill() const;
  // Waiting for its first step or playing; false once finished or killed.
  bool IsRunning() const;
  bool IsNone() const { return generation_ == 0; }

  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 private:
  friend class Tweens;
  friend class TweenSequence;
  TweenHandle(Tweens& owner, uint32_t slot, uint32_t generation);

  Weak<Tweens> owner_;       // the library that runs it; none once that is destroyed
  uint32_t slot_ = 0;        // index of the tween's record in the library's pool
  uint32_t generation_ = 0;  // the record's generation when started; 0 means none
};

}  // namespace vx
