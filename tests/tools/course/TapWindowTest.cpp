// The demo levels forgive a human's timing: played by taps on the beats they
// turn on, a tap tens of milliseconds early or late still wins; taps far off
// the beats lose, off the floor's edge or into a corner wall.
#include "DemoLevelRuns.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace vx::course {
namespace {

using namespace testing;

struct Timing {
  double offset;  // seconds off the beat
  bool wins;
};

// Every tap the same offset off its beat. Morning Light is left out at +25
// and +70 ms: its beats at 96 BPM fall alternately on a step and between two,
// so at those offsets every other turn waits a step longer than the one
// before, and the line drifts a step's travel off the course every two turns
// (docs/course-builder.md).
TEST(TapWindowTest, EveryTapTheSameOffsetOffItsBeat) {
  TempDir dir;
  int run = 0;
  for (const DemoLevel& level : DemoLevels()) {
    const CoursePlan plan = DemoPlan(level);
    const double seconds = plan.seconds + 6.0;
    const double songStart =
        SongStart(Play(dir.path / std::to_string(run++), level.name, AutoplayInput(), {}, seconds));
    const bool stairs = level.options.style == Style::Stairs;
    std::vector<Timing> timings = {{-0.050, true}, {-0.025, true}, {0.050, true}, {-0.150, false}, {0.150, false}};
    if (!stairs) timings.insert(timings.end(), {{0.025, true}, {0.070, true}});
    for (const Timing& timing : timings) {
      SCOPED_TRACE(fmt::format("{}, taps {:+.0f} ms off", level.name, timing.offset * 1000));
      const Outcome o =
          Play(dir.path / std::to_string(run++), level.name, BeatTaps(plan, songStart, {timing.offset}), {}, seconds);
      EXPECT_EQ(o.won, timing.wins);
    }
  }
}

// Each turn alone tapped 50 ms early or 70 ms late, the others on their
// beats: the line runs on, the rest of the way off the middle of the path by
// that turn's error, and wins.
TEST(TapWindowTest, EveryTurnForgivesATapEarlyOrLate) {
  TempDir dir;
  int run = 0;
  for (const DemoLevel& level : DemoLevels()) {
    const CoursePlan plan = DemoPlan(level);
    const double seconds = plan.seconds + 6.0;
    const double songStart =
        SongStart(Play(dir.path / std::to_string(run++), level.name, AutoplayInput(), {}, seconds));
    for (size_t k = 0; k < plan.turns.size(); ++k)
      for (const double offset : {-0.050, 0.070}) {
        SCOPED_TRACE(fmt::format("{}, turn {} at {:.3f} s tapped {:+.0f} ms off", level.name, k + 1, plan.turns[k],
                                 offset * 1000));
        std::vector<double> offsets(plan.turns.size(), 0.0);
        offsets[k] = offset;
        EXPECT_TRUE(
            Play(dir.path / std::to_string(run++), level.name, BeatTaps(plan, songStart, offsets), {}, seconds).won);
      }
  }
}

}  // namespace
}  // namespace vx::course
