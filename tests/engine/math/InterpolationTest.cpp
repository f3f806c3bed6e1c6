#include "engine/math/Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

TEST(SmoothDampTest, ConvergesWithoutOvershoot) {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  const Vec3 target{10, -4, 2};
  const Vec3 start = position;
  for (int i = 0; i < 600; ++i) {
    position = SmoothDamp(position, target, velocity, 0.375f, 1.0f / 60.0f);
    // Never past the target along the approach direction.
    EXPECT_LE(glm::dot(target - start, position - target), 0.0f);
  }
  EXPECT_NEAR(glm::distance(position, target), 0.0f, 1e-3f);

  // The single-value form, from either side.
  for (const float from : {-3.0f, 7.0f}) {
    SCOPED_TRACE(from);
    float value = from;
    float speed = 0.0f;
    for (int i = 0; i < 600; ++i) {
      value = SmoothDamp(value, 2.0f, speed, 0.375f, 1.0f / 60.0f);
      EXPECT_LE((2.0f - from) * (value - 2.0f), 0.0f);
      if (i == 10) {
        EXPECT_GT(std::fabs(value - 2.0f), 1.0f);  // eased in, not jumped there
      }
    }
    EXPECT_NEAR(value, 2.0f, 1e-3f);
  }
}

TEST(SmoothDampTest, MatchesTheSpringFormulaForOneStep) {
  Vec3 velocity{1, 0, 0};
  const float s = 0.5f, dt = 0.1f;
  const Vec3 result = SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, s, dt);
  const float omega = 2.0f / s, x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = -1.0f;
  const float temp = (1.0f + omega * change) * dt;
  EXPECT_FLOAT_EQ(velocity.x, (1.0f - omega * temp) * decay);
  EXPECT_FLOAT_EQ(result.x, 1.0f + (change + temp) * decay);
}

TEST(SmoothDampTest, ZeroSmoothingTimeIsRaisedNotDividedBy) {
  Vec3 velocity{0, 0, 0};
  const Vec3 r = SmoothDamp({0, 0, 0}, {5, 0, 0}, velocity, 0.0f, 1.0f / 60.0f);
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(velocity.x));
  EXPECT_NEAR(r.x, 5.0f, 1e-3f);
}

struct SlerpCase {
  const char* name;
  Vec3 a, b;
  float t;
  Vec3 expected;
};

TEST(SlerpTest, TurnsAboutTheOriginAndFallsBackWhereDegenerate) {
  const SlerpCase cases[] = {
      {"quarter arc", {10, 0, 0}, {0, 0, 10}, 0.5f, {7.0710678f, 0, 7.0710678f}},
      {"length blends", {1, 0, 0}, {0, 3, 0}, 0.5f, {1.4142135f, 1.4142135f, 0}},
      {"t clamped above", {1, 0, 0}, {0, 2, 0}, 3.0f, {0, 2, 0}},
      {"t clamped below", {1, 0, 0}, {0, 2, 0}, -1.0f, {1, 0, 0}},
      {"parallel: straight line", {1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
      {"zero length: straight line", {0, 0, 0}, {0, 4, 0}, 0.25f, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 r = Slerp(c.a, c.b, c.t);
    EXPECT_NEAR(r.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(r.z, c.expected.z, 1e-4f);
  }
}

// The result lands on the target exactly at t = 1, however the two relate.
TEST(SlerpTest, ReachesTheTargetExactlyAtOne) {
  const float nearlyOpposite = glm::radians(0.2f);
  const Vec3 targets[] = {{0, 0, 10},
                          {-3, 0.01f, 0},
                          {-10 * std::cos(nearlyOpposite), 0, 10 * std::sin(nearlyOpposite)},
                          {-7, 0, 0},
                          {4.5f, 0, 0}};
  for (const Vec3& b : targets) {
    SCOPED_TRACE(testing::Message() << b.x << "," << b.y << "," << b.z);
    EXPECT_EQ(Slerp({10, 0, 0}, b, 1.0f), b);
    EXPECT_EQ(Slerp({10, 0, 0}, b, 1.5f), b);
  }
}

// A fraction of a degree from opposite the plane of the turn is still defined:
// the path stays in the plane of a and b, on b's side.
TEST(SlerpTest, NearlyOppositeDirectionsTurnInTheirOwnPlane) {
  for (const float degreesShort : {0.2f, 0.05f, 0.01f}) {
    SCOPED_TRACE(degreesShort);
    const float e = glm::radians(degreesShort);
    const Vec3 a{10, 0, 0};
    const Vec3 b{-10 * std::cos(e), 0, 10 * std::sin(e)};
    const Vec3 half = Slerp(a, b, 0.5f);
    EXPECT_NEAR(half.y, 0.0f, 1e-4f);  // not turned about an arbitrary axis
    EXPECT_NEAR(half.z, 10.0f, 1e-3f);
    EXPECT_NEAR(half.x, 10 * std::sin(e / 2), 1e-3f);
  }
}

TEST(SlerpTest, OppositeDirectionsTurnAboutAPerpendicularAxis) {
  const Vec3 r = Slerp({2, 0, 0}, {-2, 0, 0}, 0.5f);
  EXPECT_NEAR(glm::length(r), 2.0f, 1e-4f);
  EXPECT_NEAR(r.x, 0.0f, 1e-4f);  // half way round: perpendicular to both
}

}  // namespace
}  // namespace vx
