#include "engine/render/DynamicResolution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

constexpr double kOnTime = 1.0 / 60.0;
constexpr double kMissed = 2.0 / 60.0;  // a frame that missed one refresh

// Runs `windows` judging windows of frames, `late` of each window's frames missed.
float RunWindows(DynamicResolution& d, int windows, size_t late) {
  for (int w = 0; w < windows; ++w)
    for (size_t f = 0; f < DynamicResolution::kWindow; ++f) d.Frame(f < late ? kMissed : kOnTime);
  return d.Scale();
}

TEST(DynamicResolution, TheCeilingCapsThePixelRatio) {
  EXPECT_FLOAT_EQ(DynamicResolution::CeilingFor(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(DynamicResolution::CeilingFor(2.0f), 1.0f);
  EXPECT_FLOAT_EQ(DynamicResolution::CeilingFor(3.0f), 2.0f / 3.0f);
  DynamicResolution d;
  d.SetCeiling(DynamicResolution::CeilingFor(3.0f));
  EXPECT_FLOAT_EQ(d.Scale(), 2.0f / 3.0f) << "a phone at a ratio of 3 starts at the cap";
  EXPECT_FLOAT_EQ(RunWindows(d, 20, 0), 2.0f / 3.0f) << "frames on time never take it above the cap";
}

TEST(DynamicResolution, LongFramesStepDownToTheFloor) {
  DynamicResolution d;
  constexpr size_t quarter = (DynamicResolution::kWindow + 3) / 4;
  EXPECT_FLOAT_EQ(RunWindows(d, 1, quarter - 1), 1.0f) << "under a quarter late is hitches";
  EXPECT_FLOAT_EQ(RunWindows(d, 1, quarter), DynamicResolution::kStepDown);
  EXPECT_FLOAT_EQ(RunWindows(d, 1, DynamicResolution::kWindow),
                  DynamicResolution::kStepDown * DynamicResolution::kStepDown);
  EXPECT_FLOAT_EQ(RunWindows(d, 40, DynamicResolution::kWindow), DynamicResolution::kMinScale);
}

// Five frames a second are judged as often as sixty: a second at a time.
TEST(DynamicResolution, ASlowDeviceStepsDownEverySecond) {
  DynamicResolution d;
  for (int i = 0; i < 5 * 6; ++i) d.Frame(0.2);  // six seconds of frames 12 times too long
  EXPECT_LE(d.Scale(), std::pow(DynamicResolution::kStepDown, 5.0f));
}

TEST(DynamicResolution, AHitchOrAStallMovesNothing) {
  DynamicResolution d;
  EXPECT_FLOAT_EQ(RunWindows(d, 10, 1), 1.0f) << "one late frame a window is a hitch";
  for (int i = 0; i < 200; ++i) d.Frame(5.0);  // the page came back after five seconds away
  EXPECT_FLOAT_EQ(d.Scale(), 1.0f);
}

TEST(DynamicResolution, FramesOnTimeStepBackUpOnlyAfterTheHold) {
  DynamicResolution d;
  const float down = RunWindows(d, 3, DynamicResolution::kWindow);
  ASSERT_LT(down, 1.0f);
  // Within the hold after a step down the scale stays where it went.
  const int windowsInHold =
      static_cast<int>(DynamicResolution::kHoldAfterDown / (kOnTime * DynamicResolution::kWindow));
  EXPECT_FLOAT_EQ(RunWindows(d, windowsInHold - 1, 0), down);
  EXPECT_GT(RunWindows(d, 2, 0), down);
  EXPECT_FLOAT_EQ(RunWindows(d, 100, 0), 1.0f) << "and back up to the ceiling, not past it";
}

// A busy device's hitch or two a window must not keep the scale down for
// good; more late frames than that hold it where it is.
TEST(DynamicResolution, AFewHitchesAWindowStillLetItClimb) {
  constexpr size_t hitches = DynamicResolution::kWindow / DynamicResolution::kUpWhenOneIn;
  DynamicResolution held;
  const float down = RunWindows(held, 3, DynamicResolution::kWindow);
  EXPECT_FLOAT_EQ(RunWindows(held, 200, hitches + 1), down);
  DynamicResolution climbs;
  RunWindows(climbs, 3, DynamicResolution::kWindow);
  EXPECT_FLOAT_EQ(RunWindows(climbs, 200, hitches), 1.0f);
}

}  // namespace
}  // namespace vx
