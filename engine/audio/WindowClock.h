// The window's clock: the wall time of displayed frames becomes fixed steps of
// game time, steered to the playing song (SongClock), and the platform's
// stamps of input events become the game times they belong to, so that a
// press takes effect in the step that contains its moment (docs/frame.md).
// Shared by the window player and the editor's play; SDL only for its clocks.
#pragma once

#include "engine/audio/SongClock.h"
#include "engine/core/StepClock.h"

#include <cstdint>

namespace vx {

class WindowClock {
 public:
  explicit WindowClock(int stepsPerSecond = StepClock::kStepsPerSecond);

  void SetAudioOffset(double offset) { song_.SetAudioOffset(offset); }
  const SongClock& Song() const { return song_; }

  // Seconds of SDL's performance counter, the clock frames are timed on.
  static double WallNow();
  // The wall time of an event SDL stamped `ticks` (its milliseconds), read now.
  static double WallOfEvent(uint32_t ticks);

  // At the start of each displayed frame, at wall time `now`: the steps it
  // runs. The first frame runs one; a stall is capped and then caught up as
  // SongClock steers.
  FrameSteps BeginFrame(double now, bool songPlaying, double songTime);
  // The unscaled game time of a moment `wall` before the frame began: where
  // the game is meant to stand then (the song as heard, when one plays).
  // Never later than the frame's own time, so no event waits past it.
  double StampOf(double wall) const;
  // Game time the displayed frames have reached (the steps run stand less than a step behind).
  double Reached() const { return steps_.Reached(); }
  // The wall time since the frame before (for --drift).
  double LastWallDelta() const { return wallDelta_; }

 private:
  StepClock steps_;
  SongClock song_;
  bool started_ = false;
  double wall_ = 0.0;        // wall time of the last frame's start
  double wallDelta_ = 0.0;   // since the frame before
  double anchor_ = 0.0;      // game time meant at `wall_`
  double lastAnchor_ = 0.0;  // and at the frame before's start
  double lastWall_ = 0.0;
  double latest_ = 0.0;  // the latest stamp this frame gives
};

}  // namespace vx
