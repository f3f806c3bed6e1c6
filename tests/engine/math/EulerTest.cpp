#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

#include "support/VecNear.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

using vx::test::VecNear;

// Angle in degrees of the rotation that takes a to b.
double DegreesBetween(const Quat& a, const Quat& b) {
  const glm::dquat d = glm::dquat(b) * glm::inverse(glm::dquat(a));
  return glm::degrees(2.0 * std::atan2(glm::length(glm::dvec3(d.x, d.y, d.z)), std::abs(d.w)));
}

struct AxisCase {
  Vec3 euler;
  Vec3 local;
  Vec3 expected;
};

TEST(EulerTest, RotationsTurnAxesAsTheConventionSays) {
  const AxisCase cases[] = {
      {{0, 90, 0}, kForward, {1, 0, 0}},                                     // yaw turns +z towards +x
      {{90, 0, 0}, kForward, {0, -1, 0}},                                    // pitch turns +z down
      {{90, 0, 0}, kUp, {0, 0, 1}},                                          // ... and +y onto +z
      {{-90, 0, 0}, kForward, {0, 1, 0}},  {{0, 0, 90}, kRight, {0, 1, 0}},  // roll turns +x towards +y
      {{0, 180, 0}, kForward, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    EXPECT_THAT(FromEuler(c.euler) * c.local, VecNear(c.expected));
  }
}

TEST(EulerTest, ComposesZThenXThenY) {
  const Vec3 e{30, 40, 50};
  const Quat expected = FromEuler({0, e.y, 0}) * FromEuler({e.x, 0, 0}) * FromEuler({0, 0, e.z});
  const Quat q = FromEuler(e);
  EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-6f);
}

TEST(EulerTest, RoundTripsReadBackInZeroTo360) {
  const Vec3 angles[] = {{0, 0, 0},     {10, 20, 30},   {-10, -20, -30}, {45, 270, 0}, {0, 359, 0},
                         {80, 45, 170}, {-80, 300, 10}, {0, -90, 0},     {30, 0, 0},   {0, 0, 200}};
  for (const auto& a : angles) {
    SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
    const Vec3 back = ToEuler(FromEuler(a));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation (Euler triples are not unique, rotations are).
    EXPECT_NEAR(std::abs(glm::dot(FromEuler(back), FromEuler(a))), 1.0f, 1e-5f);
    // Pitches inside (-90, 90) read back as the same numbers modulo 360.
    EXPECT_THAT(back, VecNear(Vec3(WrapDegrees(a.x), WrapDegrees(a.y), WrapDegrees(a.z)), 2e-3f));
  }
}

TEST(EulerTest, PolesGiveTheWholeTurnToYaw) {
  for (const Vec3 euler : {Vec3(90, 30, 20), Vec3(-90, 30, 20), Vec3(89.99999f, 30, 20)}) {
    SCOPED_TRACE(euler.x);
    const Vec3 back = ToEuler(FromEuler(euler));
    EXPECT_NEAR(back.x, WrapDegrees(euler.x > 0 ? 90.0f : -90.0f), 1e-3f);
    EXPECT_NEAR(back.z, 0.0f, 1e-3f);
    // At +90 only yaw - roll counts, at -90 yaw + roll.
    EXPECT_NEAR(back.y, euler.x > 0 ? 10.0f : 50.0f, 1e-3f);
    EXPECT_LT(DegreesBetween(FromEuler(back), FromEuler(euler)), 1e-3);
  }
}

// Near the poles yaw and roll are still read back, not folded into yaw, so a
// rotation read back and rebuilt is the same rotation: a tween starting there
// does not jump.
TEST(EulerTest, RoundTripsCloseToThePoles) {
  for (const float pitch : {85.0f, 89.0f, 89.9f, 89.99f, -85.0f, -89.0f, -89.9f, -89.99f}) {
    SCOPED_TRACE(pitch);
    const Vec3 euler{pitch, 30.0f, 20.0f};
    const Quat q = FromEuler(euler);
    const Vec3 back = ToEuler(q);
    EXPECT_LT(DegreesBetween(FromEuler(back), q), 1e-4);
    // Float rounding of q alone moves yaw and roll by up to ~0.02 degrees at 89.99.
    const float tolerance = std::abs(pitch) > 89.95f ? 0.05f : 2e-3f;
    EXPECT_THAT(back, VecNear({WrapDegrees(pitch), 30.0f, 20.0f}, tolerance));
  }
}

TEST(EulerTest, WrapDegreesStaysInRange) {
  EXPECT_EQ(WrapDegrees(360.0f), 0.0f);
  EXPECT_EQ(WrapDegrees(-90.0f), 270.0f);
  EXPECT_LT(WrapDegrees(-1e-7f), 360.0f);
  EXPECT_FALSE(std::signbit(WrapDegrees(-0.0f)));  // a read-back never shows "-0"
  EXPECT_FALSE(std::signbit(WrapDegrees(-360.0f)));
}

TEST(LookRotationTest, PointsForwardWithUpKept) {
  const Quat q = LookRotation({1, 0, 0}, kUp);
  EXPECT_THAT(q * kForward, VecNear({1, 0, 0}));
  EXPECT_THAT(q * kUp, VecNear({0, 1, 0}));
  EXPECT_THAT(ToEuler(q), VecNear({0, 90, 0}, 1e-3f));
  // Straight up: any up will do, but forward must hold.
  EXPECT_THAT(LookRotation({0, 1, 0}, kUp) * kForward, VecNear({0, 1, 0}));
  EXPECT_EQ(LookRotation({0, 0, 0}), kIdentityRotation);
}

TEST(EqualityTest, VectorsAndColoursUseSquaredDistance) {
  EXPECT_TRUE(Approximately(Vec3(0, 90, 0), Vec3(0, 90.000001f, 0)));
  EXPECT_FALSE(Approximately(Vec3(0, 90, 0), Vec3(0, 90.0001f, 0)));
  EXPECT_FALSE(Approximately(Vec3(0, 90, 0), Vec3(0, 0, 0)));
  EXPECT_TRUE(Approximately(Color{1, 1, 1, 1}, Color{1, 1, 1, 1.000001f}));
  EXPECT_FALSE(Approximately(Color{1, 1, 1, 1}, Color{1, 1, 1, 0.999f}));
}

}  // namespace
}  // namespace vx
