// What the interface tests share: the step they advance the world by and a
// colour check that reports both colours.
#pragma once

#include "engine/math/Color.h"

#include <gtest/gtest.h>

namespace VornexTemplate::UI::test {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void ExpectColor(const vx::Color& actual, const vx::Color& expected) {
  EXPECT_TRUE(vx::Approximately(actual, expected))
      << actual.r << " " << actual.g << " " << actual.b << " " << actual.a << " (expected " << expected.r << " "
      << expected.g << " " << expected.b << " " << expected.a << ")";
}

}  // namespace VornexTemplate::UI::test
