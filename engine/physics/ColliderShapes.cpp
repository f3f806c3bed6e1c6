/*
 * Turns a ColliderGeometry into the Bullet shape that simulates it and answers geometric questions
 * about it without asking Bullet's world. MakeShape and ResizeShape manage the shape itself, while
 * ShapeTransform yields the pose at which the containment, ray and span tests expect it. Those
 * tests read sizes from the geometry rather than from the Bullet shape, so both must be kept in
 * step after a resize. The functions share no state.
 */
#include "engine/physics/ColliderShapes.h"

#include "engine/physics/BulletConvert.h"

#include <cmath>

namespace vx {

namespace {

// Boxes are resized through their implicit dimensions (setImplicitShapeDimensions),
// which keeps the pair's contact cache; with a zero margin those are the half extents.
std::unique_ptr<btBoxShape> MakeBox(const Vec3& halfExtents) {
  auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
  box->setMargin(0.0f);
  // Must follow the margin change, which itself adjusts the stored dimensions. Writing them last
  // leaves exactly the given half extents, with no rounding from subtracting and re-adding the
  // default margin.
  box->setImplicitShapeDimensions(ToBullet(halfExtents));
  return box;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
      return MakeBox(g.halfExtents);
    case ColliderGeometry::Kind::Sphere:
      return std::make_unique<btSphereShape>(g.radius);
  }
  return MakeBox(g.halfExtents);  // not reached: the switch names every kind
}

void ResizeShape(btCollisionShape& shape, const ColliderGeometry& g) {
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
      // The cast is unchecked, so the geometry's kind must match the one the shape was made with;
      // a changed kind needs a new shape.
      static_cast<btBoxShape&>(shape).setImplicitShapeDimensions(ToBullet(g.halfExtents));
      return;
    case ColliderGeometry::Kind::Sphere:
      static_cast<btSphereShape&>(shape).setUnscaledRadius(g.radius);
      return;
  }
}

btTransform ShapeTransform(const Vec3& position, const Quat& rotation, const ColliderGeometry& g) {
  // The centre is already scaled, so it is only rotated. With position (10, 0, 0), a 90 degree
  // turn about y and centre (0, 0, 2), the shape sits at (12, 0, 0).
  return btTransform(ToBullet(rotation), ToBullet(position + rotation * g.center));
}

bool ShapeContains(const ColliderGeometry& g, const btTransform& pose, const Vec3& point) {
  const btVector3 local = pose.invXform(ToBullet(point));
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
      const Vec3& h = g.halfExtents;
      return std::abs(local.x()) <= h.x && std::abs(local.y()) <= h.y && std::abs(local.z()) <= h.z;
    }
    case ColliderGeometry::Kind::Sphere:
      return local.length2() <= g.radius * g.radius;
  }
  return false;
}

bool RayMeets(const ColliderGeometry& g, const btTransform& pose, const btVector3& from, const btVector3& direction,
              float length, float& distance, btVector3& normal) {
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
      const btVector3 localFrom = pose.invXform(from);
      const btVector3 localTo = pose.invXform(from + direction * length);
      const btVector3 h = ToBullet(g.halfExtents);
      // Goes in as the far limit, the whole segment, and comes back as the fraction at which the
      // ray enters the box.
      btScalar fraction = 1.0f;
      btVector3 localNormal;
      if (!btRayAabb(localFrom, localTo, -h, h, fraction, localNormal)) return false;
      distance = fraction * length;
      normal = -(pose.getBasis() * localNormal);  // btRayAabb gives the normal along the ray
      return true;
    }
    case ColliderGeometry::Kind::Sphere: {
      const btVector3 toCentre = pose.getOrigin() - from;
      const float along = toCentre.dot(direction);
      // Squared distance from the centre to the ray's line, by Pythagoras, which holds only for a
      // unit direction. With the centre 5 ahead and 0.6 aside and a radius of 1, missSq is 0.36,
      // half the chord is 0.8 and the hit lies at 4.2.
      const float missSq = toCentre.length2() - along * along;
      const float radiusSq = g.radius * g.radius;
      if (along < 0.0f || missSq > radiusSq) return false;
      distance = along - std::sqrt(radiusSq - missSq);
      if (distance > length) return false;
      normal = (from + direction * distance - pose.getOrigin()).normalized();
      return true;
    }
  }
  return false;
}

bool HasBoxFaces(const ColliderGeometry& g) {
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
      return true;
    case ColliderGeometry::Kind::Sphere:
      return false;
  }
  return false;
}

float HalfSpan(const ColliderGeometry& g, const btTransform& pose, const btVector3& axis) {
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
      const btMatrix3x3& basis = pose.getBasis();
      const Vec3& h = g.halfExtents;
      // Each half edge adds its projection on the axis. A cube with half extents 0.5 turned 45
      // degrees about y spans about 0.354 + 0.354 = 0.707 along world x.
      return std::abs(axis.dot(basis.getColumn(0))) * h.x + std::abs(axis.dot(basis.getColumn(1))) * h.y +
             std::abs(axis.dot(basis.getColumn(2))) * h.z;
    }
    case ColliderGeometry::Kind::Sphere:
      return g.radius;
  }
  return 0.0f;
}

}  // namespace vx
