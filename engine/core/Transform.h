#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace vx {

class SceneObject;

// The pose of a scene object: local position, rotation and scale relative to the
// parent, and the world pose derived from the parent chain on demand (nothing is
// cached, so a parent's move is seen by its children at once).
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *owner_; }
  Transform* Parent() const;

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  Vec3 LocalEuler() const { return ToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& r);
  void SetLocalEuler(const Vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }
  void SetLocalScale(const Vec3& s);

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 Euler() const { return ToEuler(Rotation()); }
  // Product of the local scales up the chain (exact without rotated, non-uniform parents).
  Vec3 WorldScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& r);
  void SetEuler(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& r);

  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }

  Mat4 LocalMatrix() const { return ComposeTRS(localPosition_, localRotation_, localScale_); }
  Mat4 LocalToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  // Moves along the object's own axes (scaled by nothing: a unit is a world unit).
  void Translate(const Vec3& ownAxesDelta) { SetPosition(Position() + Rotation() * ownAxesDelta); }
  void TranslateWorld(const Vec3& delta) { SetPosition(Position() + delta); }
  // Rotates about the object's own axes by Euler degrees.
  void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * FromEuler(degrees)); }

  // Advanced on every change of this transform's own local pose; lets systems
  // that mirror poses (physics, renderer) notice direct moves cheaply.
  uint64_t Version() const { return version_; }

 private:
  void Changed();

  SceneObject* owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  uint64_t version_ = 0;
};

}  // namespace vx
