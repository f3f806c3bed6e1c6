// The shape operations, one row per kind of collider: what Bullet builds, what
// a resize in place gives, and the exact point and ray tests must all describe
// the same shape. A new kind of shape adds its row here.
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShapes.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <ostream>
#include <string>

namespace vx {
namespace {

struct ShapeCase {
  const char* name;
  ColliderGeometry made;     // built with this
  ColliderGeometry resized;  // then resized in place to this
  Vec3 halfSpan;             // of `resized`, unrotated, along x, y, z
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

ColliderGeometry Box(const Vec3& halfExtents) {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  g.halfExtents = halfExtents;
  return g;
}

ColliderGeometry Sphere(float radius) {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Sphere;
  g.radius = radius;
  return g;
}

class ColliderShapesTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ColliderShapesTest, BulletShapeBoundsAndExactTestsAgree) {
  const ShapeCase& c = GetParam();
  std::unique_ptr<btCollisionShape> shape = MakeShape(c.made);
  ResizeShape(*shape, c.resized);

  const Vec3 position(3.0f, -2.0f, 7.0f);
  const btTransform pose = ShapeTransform(position, Quat(1, 0, 0, 0), c.resized);
  btVector3 lo, hi;
  shape->getAabb(pose, lo, hi);
  for (int axis = 0; axis < 3; ++axis) {
    const btVector3 unit(axis == 0, axis == 1, axis == 2);
    EXPECT_NEAR(HalfSpan(c.resized, pose, unit), c.halfSpan[axis], 1e-5f) << "axis " << axis;
    EXPECT_NEAR((hi[axis] - lo[axis]) * 0.5f, c.halfSpan[axis], 1e-5f) << "Bullet's bounds, axis " << axis;
  }

  // Just inside and just outside each face along x, y, z.
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 offset(0.0f);
    offset[axis] = c.halfSpan[axis] * 0.99f;
    EXPECT_TRUE(ShapeContains(c.resized, pose, position + offset)) << "axis " << axis;
    offset[axis] = c.halfSpan[axis] * 1.01f;
    EXPECT_FALSE(ShapeContains(c.resized, pose, position - offset)) << "axis " << axis;
  }

  // A ray down onto the top meets it where the bounds say, with an upward normal.
  const btVector3 from = ToBullet(position + Vec3(0.0f, 10.0f, 0.0f));
  float distance = 0.0f;
  btVector3 normal;
  ASSERT_TRUE(RayMeets(c.resized, pose, from, btVector3(0, -1, 0), 20.0f, distance, normal));
  EXPECT_NEAR(distance, 10.0f - c.halfSpan.y, 1e-4f);
  EXPECT_NEAR(normal.y(), 1.0f, 1e-5f);
  EXPECT_FALSE(RayMeets(c.resized, pose, from, btVector3(0, -1, 0), 9.0f - c.halfSpan.y, distance, normal))
      << "stops short of the shape";
  EXPECT_FALSE(RayMeets(c.resized, pose, from, btVector3(0, 1, 0), 20.0f, distance, normal)) << "points away";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ColliderShapesTest,
    ::testing::Values(ShapeCase{"box", Box({0.5f, 0.5f, 0.5f}), Box({2.0f, 0.25f, 1.0f}), {2.0f, 0.25f, 1.0f}},
                      ShapeCase{"sphere", Sphere(0.5f), Sphere(1.5f), {1.5f, 1.5f, 1.5f}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ColliderShapes, BoxSpanFollowsItsTurn) {
  const ColliderGeometry box = Box({2.0f, 1.0f, 0.5f});
  const btTransform pose = ShapeTransform(Vec3(0.0f), glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)), box);
  EXPECT_NEAR(HalfSpan(box, pose, btVector3(1, 0, 0)), 0.5f, 1e-5f);
  EXPECT_NEAR(HalfSpan(box, pose, btVector3(0, 0, 1)), 2.0f, 1e-5f);
  EXPECT_TRUE(HasBoxFaces(box));
  EXPECT_FALSE(HasBoxFaces(Sphere(1.0f)));
}

}  // namespace
}  // namespace vx
