// The window's clock: displayed frames become steps, and a press's wall time
// becomes the game time it belongs to, so that it counts in the step of its
// moment however late a frame brings it in, through a stall too.
#include "engine/audio/WindowClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

constexpr double kStep = 1.0 / StepClock::kStepsPerSecond;

// The step a stamp counts in: step k spans (k, k + 1] steps of game time.
int64_t StepOf(double stamp) { return static_cast<int64_t>(std::ceil(stamp / kStep - 1e-9)) - 1; }

TEST(WindowClockTest, WithoutASongAPressCountsInTheStepOfItsMomentAtAnyDisplayRate) {
  for (const double fps : {25.0, 30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    WindowClock clock;
    const double start = 100.0;
    ASSERT_EQ(clock.BeginFrame(start, false, 0.0).steps,
              1u);  // the first frame is one step, however long the load before it
    // Game time stands one step ahead of the wall time since the first frame.
    const double press = start + 0.2371;
    for (int frame = 1; frame < 20; ++frame) {
      const double now = start + frame / fps;
      clock.BeginFrame(now, false, 0.0);
      // Brought in by the frame after it; its step runs in this frame or the next.
      if (now - 1.0 / fps < press && press <= now) {
        EXPECT_EQ(StepOf(clock.StampOf(press)), StepOf(kStep + 0.2371));
      }
    }
  }
}

TEST(WindowClockTest, PressesInAStallCountAtTheirMomentsInTheSongAndWaitForTheCatchUp) {
  WindowClock clock;
  const double start = 50.0, songFrom = 50.5;  // the song starts half a second in
  // The sound device's clock, exactly the wall's here.
  const auto song = [&](double wall) { return wall - songFrom; };
  double now = start;
  clock.BeginFrame(now, false, 0.0);
  double gameAtSongStart = -1.0;
  for (int frame = 1; now < songFrom + 3.0; ++frame) {
    now = start + frame / 60.0;
    const bool playing = now >= songFrom;
    clock.BeginFrame(now, playing, playing ? song(now) : 0.0);
    if (playing && gameAtSongStart < 0.0) gameAtSongStart = clock.StampOf(now) - song(now);
  }
  // A 200 ms stall, with three presses inside it.
  const double before = now;
  now += 0.2;
  clock.BeginFrame(now, true, song(now));
  const double presses[] = {before + 0.05, before + 0.12, before + 0.19};
  double last = 0.0;
  for (const double press : presses) {
    const double stamp = clock.StampOf(press);
    EXPECT_NEAR(stamp, gameAtSongStart + song(press), 0.002) << "where the song was at the press";
    EXPECT_GT(stamp, last);
    last = stamp;
  }
  // The stall's time is capped: the last press is still ahead of the game, and waits for its step.
  EXPECT_GT(last, clock.Reached());
  // Game time catches up within a few frames: every press's step has run by then.
  for (int frame = 0; frame < 6; ++frame) {
    now += 1.0 / 60.0;
    clock.BeginFrame(now, true, song(now));
  }
  EXPECT_GE(clock.Reached(), last);
  EXPECT_NEAR(clock.StampOf(now), gameAtSongStart + song(now), 0.005);
}

}  // namespace
}  // namespace vx
