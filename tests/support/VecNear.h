// A matcher for vectors computed in floats: each component within a
// tolerance of the expected one. EXPECT_THAT(t.Position(), VecNear({2, 0, 0}))
// reports the caller's line and both vectors when it fails.
#pragma once

#include "engine/math/Vector.h"

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

namespace vx::test {

class VecNearMatcher {
 public:
  using is_gtest_matcher = void;

  VecNearMatcher(const Vec3& expected, float tolerance) : expected_(expected), tolerance_(tolerance) {}

  bool MatchAndExplain(const Vec3& actual, std::ostream*) const {
    for (int i = 0; i < 3; ++i)
      if (!(std::abs(actual[i] - expected_[i]) <= tolerance_)) return false;  // NaN never matches
    return true;
  }
  void DescribeTo(std::ostream* os) const { Describe(os, "is"); }
  void DescribeNegationTo(std::ostream* os) const { Describe(os, "is not"); }

 private:
  void Describe(std::ostream* os, const char* is) const {
    *os << is << " within " << tolerance_ << " of (" << expected_.x << ", " << expected_.y << ", " << expected_.z
        << ") in each component";
  }

  Vec3 expected_;
  float tolerance_;
};

inline VecNearMatcher VecNear(const Vec3& expected, float tolerance = 1e-4f) { return {expected, tolerance}; }

}  // namespace vx::test

namespace glm {

// How a failed check prints a vector (found by argument lookup).
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

}  // namespace glm
