// How much longer a test may take under the sanitizers: a time limit that
// holds in the release build is multiplied by this, so a slower build is not
// failed for being slower (tests/CMakeLists.txt sets it for sanitizer builds).
#pragma once

namespace vx::test {

#ifdef VX_TEST_TIME_SCALE
inline constexpr double kTimeScale = VX_TEST_TIME_SCALE;
#else
inline constexpr double kTimeScale = 1.0;
#endif

}  // namespace vx::test
