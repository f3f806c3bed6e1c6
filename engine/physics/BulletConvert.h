// Internal to engine/physics: glm <-> Bullet values.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <LinearMath/btTransform.h>

namespace vx {

inline btVector3 ToBullet(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Quaternion component order differs: glm's constructor takes w first, Bullet's takes it last, so
// each component is passed by name in both directions.
inline Quat FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace vx
