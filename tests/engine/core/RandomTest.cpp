#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace vx {
namespace {

// A seeded run gives the same draws on any standard library: the mapping from
// the generator's raw bits is the engine's own.
TEST(RandomTest, ASeedGivesTheSameDrawsEverywhere) {
  Random::Seed(1);
  EXPECT_EQ(Random::Value(), 0.133876637f);
  EXPECT_EQ(Random::Value(), 0.136407033f);
  EXPECT_EQ(Random::Value(), 0.45121491f);
  EXPECT_EQ(Random::RangeInt(0, 1000), 246);
  Random::Seed(1);
  EXPECT_EQ(Random::Value(), 0.133876637f);
}

TEST(RandomTest, DrawsStayInTheirRanges) {
  Random::Seed(99);
  std::set<int> ints;
  for (int i = 0; i < 2000; ++i) {
    const float f = Random::Range(-2.0f, 3.0f);
    EXPECT_TRUE(f >= -2.0f && f <= 3.0f) << f;
    const int n = Random::RangeInt(-3, 3);  // the top is left out
    EXPECT_TRUE(n >= -3 && n < 3) << n;
    ints.insert(n);
    const Vec3 p = Random::InsideUnitSphere();
    EXPECT_LE(glm::dot(p, p), 1.0f);
  }
  EXPECT_EQ(ints, (std::set<int>{-3, -2, -1, 0, 1, 2}));
  EXPECT_EQ(Random::RangeInt(4, 4), 4);
  EXPECT_EQ(Random::RangeInt(4, 1), 4);
}

}  // namespace
}  // namespace vx
