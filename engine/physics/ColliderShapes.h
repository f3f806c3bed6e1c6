// Internal to engine/physics: everything that depends on a collider's kind of
// shape. Each operation is one switch over ColliderGeometry::Kind without a
// default, so a new kind of shape is one change here and the compiler names
// every operation still missing it.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace vx {

// The Bullet shape for a geometry. Boxes have a zero margin: every pair we
// make (box-box, sphere-box, sphere-sphere) uses exact shapes, and a zero
// margin allows the thin needles trigger volumes are sometimes made of.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry);

// Resizes a shape made by MakeShape for the same kind, in place, so that the
// pairs of its object keep their contact caches.
void ResizeShape(btCollisionShape& shape, const ColliderGeometry& geometry);

// Where Bullet puts the shape of an object at `position`, `rotation`.
btTransform ShapeTransform(const Vec3& position, const Quat& rotation, const ColliderGeometry& geometry);

// Whether `point` lies inside (or on) the shape placed at `pose`.
bool ShapeContains(const ColliderGeometry& geometry, const btTransform& pose, const Vec3& point);

// Where a ray from outside the shape first meets it within `length`: exact
// tests rather than Bullet's convex casts, whose tolerance grows with the ray.
bool RayMeets(const ColliderGeometry& geometry, const btTransform& pose, const btVector3& from,
              const btVector3& unitDirection, float length, float& distance, btVector3& normal);

// Whether the shape is a box whose faces the seam filter may redirect contacts onto.
bool HasBoxFaces(const ColliderGeometry& geometry);

// Half the extent of the shape at `pose` along the unit `axis`.
float HalfSpan(const ColliderGeometry& geometry, const btTransform& pose, const btVector3& axis);

}  // namespace vx
