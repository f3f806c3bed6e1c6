/*
 * Keeps the local pose as the stored truth and works out world values by walking up the parents.
 * Local setters store and then call Changed; world setters first convert into the parent's space
 * and go through the local setters, so every write advances the version and reaches the pose
 * watchers.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace vx {

Transform* Transform::Parent() const {
  SceneObject* p = owner_->Parent();
  return p ? &p->GetTransform() : nullptr;
}

// Systems watching a pose in this subtree hear of the move at once
// (SceneObject::WatchPose); everyone else pays one test.
void Transform::Changed() {
  ++version_;
  if (owner_->poseWatchers_ != 0) owner_->PoseChanged();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Changed();
}

void Transform::SetLocalRotation(const Quat& r) {
  // Keeps the quaternion at unit length, so rounding does not build up over repeated Rotate calls.
  localRotation_ = glm::normalize(r);
  Changed();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Changed();
}

Vec3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::WorldScale() const {
  const Transform* parent = Parent();
  return parent ? parent->WorldScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  const Transform* parent = Parent();
  // Under an unrotated, unscaled parent at x = 10, world x = 12 is stored as local x = 2.
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& r) {
  const Transform* parent = Parent();
  // World rotation is parent * local, so local is inverse(parent) * world; the order of the
  // factors matters.
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
  SetPosition(p);
  SetRotation(r);
}

Mat4 Transform::LocalToWorld() const {
  const Transform* parent = Parent();
  return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

}  // namespace vx
