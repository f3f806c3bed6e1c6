// The fixed clock of the game's steps: displayed frames of any length give
// the steps their time needs, never one more or less over a long run.
#include "engine/core/StepClock.h"

#include <gtest/gtest.h>

#include <random>

namespace vx {
namespace {

TEST(StepClockTest, DisplayedFramesOfAnyRateRunTheStepsTheirTimeNeeds) {
  struct Case {
    double displayFps;
    std::vector<uint64_t> firstSteps;  // steps of the first displayed frames at 60 steps a second
  };
  for (const Case& c : {Case{60, {1, 1, 1, 1}}, Case{30, {2, 2, 2}}, Case{25, {2, 2, 3, 2, 3}},
                        Case{144, {0, 0, 1, 0, 1, 0}}, Case{120, {0, 1, 0, 1}}}) {
    SCOPED_TRACE(c.displayFps);
    StepClock clock(60);
    std::vector<uint64_t> got;
    for (size_t i = 0; i < c.firstSteps.size(); ++i) {
      const uint64_t due = clock.Advance(1.0 / c.displayFps);
      for (uint64_t s = 0; s < due; ++s) clock.Stepped();
      got.push_back(due);
    }
    EXPECT_EQ(got, c.firstSteps);
  }
}

TEST(StepClockTest, AnHourOfIrregularFramesGivesExactlyTheStepsOfAnHour) {
  StepClock clock(60);
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> share(0.5, 1.5);
  double shown = 0.0;
  while (shown < 3600.0) {
    const double frame = std::min(share(random) / 60.0, 3600.0 - shown);
    shown += frame;
    const uint64_t due = clock.Advance(frame);
    for (uint64_t s = 0; s < due; ++s) clock.Stepped();
    EXPECT_GE(clock.Blend(), 0.0);
    EXPECT_LT(clock.Blend(), 1.0);
  }
  EXPECT_EQ(clock.Steps(), 216000u);
  // Time going backwards (a clock's correction) takes no step back.
  EXPECT_EQ(clock.Advance(-1.0), 0u);
  EXPECT_EQ(clock.Steps(), 216000u);
}

}  // namespace
}  // namespace vx
