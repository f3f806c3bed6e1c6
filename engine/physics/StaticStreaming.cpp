// Static colliders stay out of the Bullet world while no rigid body is near:
// filed in a grid, brought in when a body comes near, let go when it leaves.
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cstdint>

namespace vx {

namespace {

// A static collider spanning more cells than this is not filed but always simulated.
constexpr size_t kLargeCellCount = 512;
// Statics within this distance of the box a body sweeps over the next
// kReachSteps steps at its present velocity are simulated: nothing it can
// reach during the step is missing. The margin covers what the velocity does
// not show (a body moved by translation, as the line is).
constexpr float kNearMargin = 1.0f;
constexpr float kReachSteps = 4.0f;
// A static stays simulated this many steps after the last body left it, so a
// body moving along a boundary does not add and remove it every step.
constexpr uint64_t kLingerSteps = 30;

}  // namespace

void PhysicsScene::MakeStatic(uint32_t id) {
  ColliderRecord& r = colliders_[id];
  r.body = 0;
  r.ignored = false;
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.get());
  r.object->setUserIndex(static_cast<int>(id + 1));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.object->setCollisionFlags(flags);
  r.object->setActivationState(ISLAND_SLEEPING);
  ++staticCount_;
  SceneObject& object = r.collider->Object();
  if (const uint32_t type = r.collider->Type().id; type >= colliderTypes_.size() || !colliderTypes_[type]) {
    if (type >= colliderTypes_.size()) colliderTypes_.resize(type + 1, false);
    colliderTypes_[type] = true;
  }
  if (!sceneWorld_) {
    sceneWorld_ = &object.GetWorld();
    sceneWorld_->AddPoseListener(*this);
  }
  object.WatchPose();
  r.watched = true;
  PlaceStatic(id);
}

// Sets the Bullet transform and bounds from the scene and files the collider.
void PhysicsScene::PlaceStatic(uint32_t id) {
  ColliderRecord& r = colliders_[id];
  const Transform& t = r.collider->GetTransform();
  r.poseStamp = PoseStamp(r.collider->Object());
  const btTransform pose = ShapeTransform(t.Position(), t.Rotation(), r.geometry);
  r.object->setWorldTransform(pose);
  r.object->setInterpolationWorldTransform(pose);
  btVector3 lo, hi;
  r.shape->getAabb(pose, lo, hi);
  r.boundsMin = FromBullet(lo);
  r.boundsMax = FromBullet(hi);

  const CellRange cells = grid_.CellsOverlapping(r.boundsMin, r.boundsMax);
  const bool large = cells.Count() > kLargeCellCount;
  if (!r.large && !(cells == r.cells)) {
    grid_.Remove(id, r.cells);
    r.cells = CellRange{};
  }
  r.large = large;
  if (large) {
    if (!r.simulated) Simulate(id);
  } else if (r.cells.Count() == 0) {
    r.cells = cells;
    grid_.Insert(id, cells);
  }
  if (r.simulated) world_->updateSingleAabb(r.object.get());
}

void PhysicsScene::DropStatic(uint32_t id) {
  ColliderRecord& r = colliders_[id];
  if (r.simulated) Unsimulate(id);
  grid_.Remove(id, r.cells);
  r.cells = CellRange{};
  r.large = false;
  r.object.reset();
  if (r.watched) r.collider->Object().UnwatchPose();
  r.watched = false;
  r.moved = false;
}

void PhysicsScene::Simulate(uint32_t id) {
  ColliderRecord& r = colliders_[id];
  world_->addCollisionObject(r.object.get(), kStaticGroup, kBodyGroup);
  r.simulated = true;
  simulatedStatics_.push_back(id);
}

void PhysicsScene::Unsimulate(uint32_t id) {
  ColliderRecord& r = colliders_[id];
  world_->removeCollisionObject(r.object.get());
  r.simulated = false;
  auto it = std::find(simulatedStatics_.begin(), simulatedStatics_.end(), id);
  if (it != simulatedStatics_.end()) {
    *it = simulatedStatics_.back();
    simulatedStatics_.pop_back();
  }
}

void PhysicsScene::RefreshStatic(uint32_t id) {
  ColliderRecord& r = colliders_[id];
  Collider& c = *r.collider;
  bool moved = false;
  const uint64_t stamp = PoseStamp(c.Object());
  if (stamp != r.poseStamp) {
    r.scale = c.GetTransform().WorldScale();
    moved = true;
  }
  bool reshaped = false;
  if (const ColliderGeometry g = c.Geometry(r.scale); !(g == r.geometry)) {
    ResizeShape(r, g);
    moved = reshaped = true;
  }
  // A sphere turned about its own centre (a spinning pickup) keeps its bounds
  // and cells: only its Bullet pose turns, without a refile every frame.
  if (moved && !reshaped && r.geometry.kind == ColliderGeometry::Kind::Sphere) {
    const Transform& t = c.GetTransform();
    const btTransform pose = ShapeTransform(t.Position(), t.Rotation(), r.geometry);
    if (pose.getOrigin() == r.object->getWorldTransform().getOrigin()) {
      r.object->setWorldTransform(pose);
      r.object->setInterpolationWorldTransform(pose);
      r.poseStamp = stamp;
      moved = false;
    }
  }
  if (c.IsTrigger != r.trigger) {
    r.trigger = c.IsTrigger;
    const int flags = r.object->getCollisionFlags();
    r.object->setCollisionFlags(r.trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                          : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  if (moved) PlaceStatic(id);
}

void PhysicsScene::BringNearStaticsIn(float stepSeconds) {
  for (const BodyRecord& b : bodies_) {
    if (!b.rigidbody || b.collider == 0) continue;
    btVector3 lo, hi;
    b.body->getCollisionShape()->getAabb(b.body->getWorldTransform(), lo, hi);
    // The swept box, not a cube around the body: a fast fall looks down, not sideways.
    const Vec3 travel = FromBullet(b.body->getLinearVelocity()) * (kReachSteps * stepSeconds);
    const Vec3 nearMin = glm::min(FromBullet(lo), FromBullet(lo) + travel) - Vec3(kNearMargin);
    const Vec3 nearMax = glm::max(FromBullet(hi), FromBullet(hi) + travel) + Vec3(kNearMargin);
    // Gathered first: refreshing a collider that moved while far files it in
    // other cells, which would change the lists the grid is walking.
    nearStatics_.clear();
    grid_.ForEachIn(grid_.CellsOverlapping(nearMin, nearMax), [&](uint32_t id) { nearStatics_.push_back(id); });
    for (const uint32_t id : nearStatics_) {
      ColliderRecord& r = colliders_[id];
      if (r.wantedStep == step_) continue;
      if (glm::any(glm::lessThan(r.boundsMax, nearMin)) || glm::any(glm::greaterThan(r.boundsMin, nearMax))) continue;
      r.wantedStep = step_;
      if (r.simulated) continue;
      RefreshStatic(id);  // it may have moved while far
      if (!r.simulated) Simulate(id);
    }
  }
  for (size_t i = 0; i < simulatedStatics_.size();) {
    const uint32_t id = simulatedStatics_[i];
    const ColliderRecord& r = colliders_[id];
    if (!r.large && step_ - r.wantedStep > kLingerSteps)
      Unsimulate(id);  // swaps the last one in here
    else
      ++i;
  }
}

// Moves are reported as they happen (PoseChanged) and acted on here, so a
// static moved while far is filed where it now is before any body or ray can
// miss it there.
void PhysicsScene::RefileMovedStatics() {
  for (size_t i = 0; i < movedStatics_.size(); ++i) {
    const uint32_t id = movedStatics_[i];
    ColliderRecord& r = colliders_[id];
    if (!r.moved) continue;  // left the scene (its slot may be reused) or already refiled
    r.moved = false;
    RefreshStatic(id);
  }
  movedStatics_.clear();
}

// Called on every move of a watched object (a spinning pickup, every frame):
// collider components are told apart by their type's id, not by a cast.
void PhysicsScene::PoseChanged(SceneObject& moved) {
  if (!moved.SubtreeWatched()) return;
  for (const auto& component : moved.Components()) {
    const uint32_t type = component->Type().id;
    if (type >= colliderTypes_.size() || !colliderTypes_[type]) continue;
    const auto* collider = static_cast<const Collider*>(component.get());
    if (*collider->slot_ == 0) continue;
    const uint32_t id = *collider->slot_ - 1;
    ColliderRecord& r = colliders_[id];
    if (!r.watched || r.moved) continue;
    r.moved = true;
    movedStatics_.push_back(id);
  }
  for (size_t i = 0; i < moved.ChildCount(); ++i) PoseChanged(moved.Child(i));
}

}  // namespace vx
