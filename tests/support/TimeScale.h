// How much longer a test may take than the figure it checks: the sanitizer
// build runs the same code two to four times slower, so a time limit set for
// the optimised build is stretched there, not dropped.
#pragma once

namespace vx::test {

#ifdef VX_TEST_TIME_SCALE
inline constexpr double kTimeScale = VX_TEST_TIME_SCALE;
#else
inline constexpr double kTimeScale = 1.0;
#endif

}  // namespace vx::test
