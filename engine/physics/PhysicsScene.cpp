#include "engine/physics/PhysicsScene.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SeamFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vx {

namespace {

// A static grid cell is about four floor tiles wide: small enough that a body
// pulls in only what is around it, large enough that most pieces fit one cell.
constexpr float kCellSize = 4.0f;
// A static collider spanning more cells than this is not filed but always simulated.
constexpr size_t kLargeCellCount = 512;
// Statics within this distance of a body's bounds (plus two steps of its travel)
// are simulated: nothing it can reach during the step is missing.
constexpr float kNearMargin = 1.0f;
// A static stays simulated this many steps after the last body left it, so a
// body moving along a boundary does not add and remove it every step.
constexpr uint64_t kLingerSteps = 30;
// Far statics looked at per step for direct moves: their grid cells follow
// within (static count / this) steps; near ones are looked at every step.
constexpr uint32_t kSweepPerStep = 64;

// Collision groups of our own: bodies meet bodies and statics; statics meet only bodies.
constexpr int kBodyGroup = 1 << 6;
constexpr int kStaticGroup = 1 << 7;

// Boxes are resized in place (setImplicitShapeDimensions), so a resize keeps
// the pair's contact cache. Their margin is zero: every pair we make (box-box,
// sphere-box, sphere-sphere) uses exact shapes, and a zero margin allows the
// thin needles trigger volumes are sometimes made of.
std::unique_ptr<btBoxShape> MakeBox(const Vec3& halfExtents) {
  auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
  box->setMargin(0.0f);
  box->setImplicitShapeDimensions(ToBullet(halfExtents));
  return box;
}

// Identity of an object's world pose: changes whenever the object or any
// ancestor changes its local pose or the chain of parents changes.
uint64_t PoseStamp(const SceneObject& object) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    mix(reinterpret_cast<uintptr_t>(o));
    mix(o->GetTransform().Version());
  }
  return h;
}

btTransform ShapeTransform(const Vec3& position, const Quat& rotation, const ColliderGeometry& g) {
  return btTransform(ToBullet(rotation), ToBullet(position + rotation * g.center));
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
  if (g.kind == ColliderGeometry::Kind::Sphere) return std::make_unique<btSphereShape>(g.radius);
  return MakeBox(g.halfExtents);
}

bool ValidMass(float mass) { return std::isfinite(mass) && mass > 0.0f; }

}  // namespace

PhysicsScene::PhysicsScene() : gravity_(0.0f, -9.81f, 0.0f), grid_(kCellSize) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();

  // The seam filter runs between collision detection and the solver.
  class SeamFilteringWorld final : public btDiscreteDynamicsWorld {
   public:
    SeamFilteringWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                       const PhysicsScene& scene)
        : btDiscreteDynamicsWorld(d, b, s, c), scene_(scene) {}
    void performDiscreteCollisionDetection() override {
      btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
      FilterSeamContacts(*getDispatcher(), scene_);
    }

   private:
    const PhysicsScene& scene_;
  };
  world_ = std::make_unique<SeamFilteringWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                configuration_.get(), *this);
  world_->setGravity(ToBullet(gravity_));
  // Statics are asleep and placed by us; only moving bodies need their bounds refreshed each step.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsScene::~PhysicsScene() {
  // Colliders and bodies unhook themselves in OnDisable; anything left goes with the world.
  for (auto& b : bodies_)
    if (b.body && b.body->isInWorld()) world_->removeRigidBody(b.body.get());
  for (auto& c : colliders_)
    if (c.object && c.object->getBroadphaseHandle()) world_->removeCollisionObject(c.object.get());
  world_.reset();
}

// ---- slots -----------------------------------------------------------------

uint32_t PhysicsScene::NewColliderSlot() {
  if (!freeColliders_.empty()) {
    const uint32_t id = freeColliders_.back();
    freeColliders_.pop_back();
    return id;
  }
  colliders_.emplace_back();
  return static_cast<uint32_t>(colliders_.size() - 1);
}

uint32_t PhysicsScene::NewBodySlot() {
  if (!freeBodies_.empty()) {
    const uint32_t id = freeBodies_.back();
    freeBodies_.pop_back();
    return id;
  }
  bodies_.emplace_back();
  return static_cast<uint32_t>(bodies_.size() - 1);
}

const ColliderRecord* PhysicsScene::RecordOf(const btCollisionObject& object) const {
  const int index = object.getUserIndex();
  if (index <= 0 || static_cast<size_t>(index) > colliders_.size()) return nullptr;
  const ColliderRecord& r = colliders_[static_cast<size_t>(index - 1)];
  return r.collider ? &r : nullptr;
}

bool PhysicsScene::IsMovingSolid(const ColliderRecord& record) const {
  return record.body != 0 && !record.ignored && !record.trigger;
}

// ---- colliders ---------------------------------------------------------------

void PhysicsScene::Attach(Collider& collider) {
  if (*collider.slot_ != 0) return;
  const uint32_t id = NewColliderSlot();
  *collider.slot_ = id + 1;
  ColliderRecord& r = colliders_[id];
  r = ColliderRecord{};
  r.collider = &collider;
  r.trigger = collider.IsTrigger;
  r.scale = collider.GetTransform().WorldScale();
  r.geometry = collider.Geometry(r.scale);
  r.shape = MakeShape(r.geometry);

  Rigidbody* rigidbody = collider.Object().GetComponent<Rigidbody>();
  if (rigidbody && *rigidbody->slot_ != 0) {
    BodyRecord& body = bodies_[*rigidbody->slot_ - 1];
    r.body = *rigidbody->slot_;
    if (body.collider == 0) {
      SetBodyShape(body, id + 1);
    } else {
      r.ignored = true;
      LogError("\"{}\": a rigid body takes its shape from its first collider only; this {} is not simulated",
               collider.Object().Name(), collider.Type().name);
    }
    return;
  }
  MakeStatic(id);
}

void PhysicsScene::Detach(Collider& collider) {
  if (*collider.slot_ == 0) return;
  const uint32_t id = *collider.slot_ - 1;
  ColliderRecord& r = colliders_[id];
  tracker_.Forget(collider.Serial());
  if (r.body != 0) {
    BodyRecord& body = bodies_[r.body - 1];
    if (!r.ignored && body.collider == id + 1) SetBodyShape(body, 0);
  } else {
    DropStatic(id);
    --staticCount_;
  }
  r = ColliderRecord{};
  freeColliders_.push_back(id);
  *collider.slot_ = 0;
}

// In place, so that the pairs of a body or simulated static keep their contact
// caches. A collider class always gives the same kind of shape.
void PhysicsScene::ResizeShape(ColliderRecord& r, const ColliderGeometry& g) {
  if (g.kind == ColliderGeometry::Kind::Box)
    static_cast<btBoxShape*>(r.shape.get())->setImplicitShapeDimensions(ToBullet(g.halfExtents));
  else
    static_cast<btSphereShape*>(r.shape.get())->setUnscaledRadius(g.radius);
  r.geometry = g;
}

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
  if (const uint64_t stamp = PoseStamp(c.Object()); stamp != r.poseStamp) {
    r.scale = c.GetTransform().WorldScale();
    moved = true;
  }
  if (const ColliderGeometry g = c.Geometry(r.scale); !(g == r.geometry)) {
    ResizeShape(r, g);
    moved = true;
  }
  if (c.IsTrigger != r.trigger) {
    r.trigger = c.IsTrigger;
    const int flags = r.object->getCollisionFlags();
    r.object->setCollisionFlags(r.trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                          : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  if (moved) PlaceStatic(id);
}

// ---- bodies ------------------------------------------------------------------

void PhysicsScene::Attach(Rigidbody& rigidbody) {
  if (*rigidbody.slot_ != 0) return;
  const uint32_t id = NewBodySlot();
  *rigidbody.slot_ = id + 1;
  BodyRecord& b = bodies_[id];
  b = BodyRecord{};
  b.rigidbody = &rigidbody;
  b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &emptyShape_));
  b.body->setActivationState(DISABLE_DEACTIVATION);
  b.mass = rigidbody.Mass;
  b.kinematic = rigidbody.IsKinematic;
  b.useGravity = rigidbody.UseGravity;
  b.freezeRotation = rigidbody.FreezeRotation;
  ++bodyCount_;

  // A collider already on the object stops being static and becomes the body's shape.
  uint32_t shapeId = 0;
  for (Collider* c : rigidbody.Object().GetComponents<Collider>()) {
    if (*c->slot_ == 0) continue;
    ColliderRecord& r = colliders_[*c->slot_ - 1];
    if (r.body != 0) continue;
    tracker_.Forget(c->Serial());
    DropStatic(*c->slot_ - 1);
    --staticCount_;
    r.body = id + 1;
    if (shapeId == 0) {
      shapeId = *c->slot_;
    } else {
      r.ignored = true;
      LogError("\"{}\": a rigid body takes its shape from its first collider only; this {} is not simulated",
               c->Object().Name(), c->Type().name);
    }
  }
  SetBodyShape(b, shapeId);
  b.body->setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBullet(*rigidbody.velocity_));
}

void PhysicsScene::Detach(Rigidbody& rigidbody) {
  if (*rigidbody.slot_ == 0) return;
  const uint32_t id = *rigidbody.slot_ - 1;
  BodyRecord& b = bodies_[id];
  *rigidbody.velocity_ = FromBullet(b.body->getLinearVelocity());
  if (b.body->isInWorld()) world_->removeRigidBody(b.body.get());
  // Its colliders stay where they are, as static colliders.
  for (uint32_t c = 0; c < colliders_.size(); ++c) {
    ColliderRecord& r = colliders_[c];
    if (!r.collider || r.body != id + 1) continue;
    tracker_.Forget(r.collider->Serial());
    MakeStatic(c);
  }
  b = BodyRecord{};
  freeBodies_.push_back(id);
  --bodyCount_;
  *rigidbody.slot_ = 0;
}

// Changing a body's shape takes it out of the Bullet world and back in: its
// pairs and contact caches belong to the old shape.
void PhysicsScene::SetBodyShape(BodyRecord& b, uint32_t colliderId) {
  if (b.body->isInWorld()) world_->removeRigidBody(b.body.get());
  if (b.collider != 0) tracker_.Forget(colliders_[b.collider - 1].collider->Serial());
  b.collider = colliderId;
  btCollisionShape* shape = &emptyShape_;
  int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (colliderId != 0) {
    ColliderRecord& r = colliders_[colliderId - 1];
    r.ignored = false;
    shape = r.shape.get();
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  b.body->setCollisionShape(shape);
  b.body->setCollisionFlags(flags);
  b.body->setUserIndex(static_cast<int>(colliderId));
  b.poseStamp = 0;  // place it afresh
  SyncBody(b);
  ApplySettings(b);
  world_->addRigidBody(b.body.get(), kBodyGroup, colliderId != 0 ? kBodyGroup | kStaticGroup : 0);
  ApplySettings(b);  // adding resets the body's gravity to the world's
}

void PhysicsScene::ApplySettings(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  if (ValidMass(rb.Mass)) {
    b.mass = rb.Mass;
  } else if (rb.Mass != b.mass) {
    LogError("\"{}\": Rigidbody Mass must be a number above 0, got {}; keeping {}", rb.Object().Name(), rb.Mass,
             ValidMass(b.mass) ? b.mass : 1.0f);
    if (!ValidMass(b.mass)) b.mass = 1.0f;
    rb.Mass = b.mass;
  }
  b.kinematic = rb.IsKinematic;
  b.useGravity = rb.UseGravity;
  b.freezeRotation = rb.FreezeRotation;

  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags();
  btVector3 inertia(0, 0, 0);
  if (b.kinematic) {
    body.setMassProps(0.0f, inertia);
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    if (!b.freezeRotation && b.collider != 0) body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
    body.setMassProps(b.mass, inertia);
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  // setMassProps(0) marks the body static; a rigid body must stay on Bullet's
  // list of moving bodies whatever it is switched to later.
  body.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
  body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  if (b.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
  if (b.useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBullet(gravity_));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.updateInertiaTensor();
}

// Carries direct changes of the object (moves, scale, collider fields, body
// settings) into the Bullet body.
void PhysicsScene::SyncBody(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  ColliderRecord* r = b.collider != 0 ? &colliders_[b.collider - 1] : nullptr;
  bool settingsChanged = rb.Mass != b.mass || rb.IsKinematic != b.kinematic || rb.UseGravity != b.useGravity ||
                         rb.FreezeRotation != b.freezeRotation;
  const uint64_t stamp = PoseStamp(rb.Object());
  const bool moved = stamp != b.poseStamp;
  if (moved) b.scale = rb.GetTransform().WorldScale();
  bool reshaped = false;
  if (r) {
    if (const ColliderGeometry g = r->collider->Geometry(b.scale); !(g == r->geometry)) {
      ResizeShape(*r, g);
      reshaped = true;
      settingsChanged = true;  // inertia follows the shape
    }
    if (r->collider->IsTrigger != r->trigger) {
      r->trigger = r->collider->IsTrigger;
      const int flags = b.body->getCollisionFlags();
      b.body->setCollisionFlags(r->trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                           : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
  }
  if (settingsChanged && b.body->isInWorld()) ApplySettings(b);
  if (moved || reshaped) {
    const Transform& t = rb.GetTransform();
    const btTransform pose = ShapeTransform(t.Position(), t.Rotation(), r ? r->geometry : ColliderGeometry{});
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.poseStamp = stamp;
    if (b.body->isInWorld()) world_->updateSingleAabb(b.body.get());
  }
}

void PhysicsScene::WriteBack(BodyRecord& b) {
  if (b.kinematic) return;
  Transform& t = b.rigidbody->GetTransform();
  const btTransform& pose = b.body->getWorldTransform();
  const Quat rotation = b.freezeRotation ? t.Rotation() : FromBullet(pose.getRotation());
  const Vec3 center = b.collider != 0 ? colliders_[b.collider - 1].geometry.center : Vec3(0.0f);
  const Vec3 position = FromBullet(pose.getOrigin()) - rotation * center;
  if (b.freezeRotation)
    t.SetPosition(position);
  else
    t.SetPositionAndRotation(position, rotation);
  b.poseStamp = PoseStamp(b.rigidbody->Object());
}

Vec3 PhysicsScene::VelocityOf(const Rigidbody& rigidbody) const {
  if (*rigidbody.slot_ == 0) return *rigidbody.velocity_;
  const BodyRecord& b = bodies_[*rigidbody.slot_ - 1];
  return b.kinematic ? Vec3(0.0f) : FromBullet(b.body->getLinearVelocity());
}

void PhysicsScene::SetVelocityOf(Rigidbody& rigidbody, const Vec3& velocity) {
  if (*rigidbody.slot_ == 0) {
    *rigidbody.velocity_ = velocity;
    return;
  }
  BodyRecord& b = bodies_[*rigidbody.slot_ - 1];
  if (!b.kinematic) b.body->setLinearVelocity(ToBullet(velocity));
}

void PhysicsScene::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBullet(gravity));  // reaches every body that uses world gravity
}

// ---- stepping ------------------------------------------------------------------

void PhysicsScene::Step(float seconds) {
  ++step_;
  for (BodyRecord& b : bodies_)
    if (b.rigidbody) SyncBody(b);
  for (size_t i = 0; i < simulatedStatics_.size(); ++i) RefreshStatic(simulatedStatics_[i]);
  SweepFarStatics();
  BringNearStaticsIn();

  world_->stepSimulation(seconds, 0);

  for (BodyRecord& b : bodies_)
    if (b.rigidbody) WriteBack(b);
  CollectContacts();
}

void PhysicsScene::BringNearStaticsIn() {
  for (const BodyRecord& b : bodies_) {
    if (!b.rigidbody || b.collider == 0) continue;
    btVector3 lo, hi;
    b.body->getCollisionShape()->getAabb(b.body->getWorldTransform(), lo, hi);
    const float reach = kNearMargin + 2.0f * b.body->getLinearVelocity().length() * (1.0f / 30.0f);
    const Vec3 nearMin = FromBullet(lo) - Vec3(reach);
    const Vec3 nearMax = FromBullet(hi) + Vec3(reach);
    grid_.ForEachIn(grid_.CellsOverlapping(nearMin, nearMax), [&](uint32_t id) {
      ColliderRecord& r = colliders_[id];
      if (r.wantedStep == step_) return;
      if (glm::any(glm::lessThan(r.boundsMax, nearMin)) || glm::any(glm::greaterThan(r.boundsMin, nearMax))) return;
      r.wantedStep = step_;
      if (r.simulated) return;
      RefreshStatic(id);  // it may have moved while far
      if (!r.simulated) Simulate(id);
    });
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

void PhysicsScene::SweepFarStatics() {
  const uint32_t count = static_cast<uint32_t>(colliders_.size());
  for (uint32_t n = 0; n < kSweepPerStep && n < count; ++n) {
    if (sweepCursor_ >= count) sweepCursor_ = 0;
    const uint32_t id = sweepCursor_++;
    const ColliderRecord& r = colliders_[id];
    if (r.collider && r.body == 0 && !r.simulated) RefreshStatic(id);
  }
}

// A solid contact needs a dynamic body on one side; an overlap with a trigger
// volume needs any rigid body (the collision groups already rule out two statics).
void PhysicsScene::CollectContacts() {
  events_.clear();
  touching_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const ColliderRecord* ra = RecordOf(*m->getBody0());
    const ColliderRecord* rb = RecordOf(*m->getBody1());
    if (!ra || !rb) continue;
    const bool trigger = ra->trigger || rb->trigger;
    if (trigger) {
      // Trigger manifolds keep points a little past separation; count only true overlap.
      bool overlapping = false;
      for (int p = 0; p < m->getNumContacts() && !overlapping; ++p)
        overlapping = m->getContactPoint(p).getDistance() < 0.0f;
      if (!overlapping) continue;
    } else {
      const auto dynamic = [this](const ColliderRecord& r) { return r.body != 0 && !bodies_[r.body - 1].kinematic; };
      if (!dynamic(*ra) && !dynamic(*rb)) continue;
    }
    ContactPair pair;
    Collider* a = ra->collider;
    Collider* b = rb->collider;
    if (b->Serial() < a->Serial()) std::swap(a, b);
    pair.serialA = a->Serial();
    pair.serialB = b->Serial();
    pair.a = a;
    pair.b = b;
    pair.trigger = trigger;
    touching_.push_back(pair);
  }
  tracker_.Update(touching_, events_);
}

// ---- queries -------------------------------------------------------------------

namespace {

bool ShapeContains(const ColliderRecord& r, const btTransform& pose, const Vec3& point) {
  const btVector3 local = pose.invXform(ToBullet(point));
  if (r.geometry.kind == ColliderGeometry::Kind::Sphere)
    return local.length2() <= r.geometry.radius * r.geometry.radius;
  const Vec3& h = r.geometry.halfExtents;
  return std::abs(local.x()) <= h.x && std::abs(local.y()) <= h.y && std::abs(local.z()) <= h.z;
}

// Where a ray from outside first meets a box or sphere within `length`. Exact
// tests rather than Bullet's convex casts, whose tolerance grows with the ray.
bool RayMeets(const ColliderGeometry& g, const btTransform& pose, const btVector3& from, const btVector3& direction,
              float length, float& distance, btVector3& normal) {
  if (g.kind == ColliderGeometry::Kind::Box) {
    const btVector3 localFrom = pose.invXform(from);
    const btVector3 localTo = pose.invXform(from + direction * length);
    const btVector3 h = ToBullet(g.halfExtents);
    btScalar fraction = 1.0f;
    btVector3 localNormal;
    if (!btRayAabb(localFrom, localTo, -h, h, fraction, localNormal)) return false;
    distance = fraction * length;
    normal = -(pose.getBasis() * localNormal);  // btRayAabb gives the normal along the ray
    return true;
  }
  const btVector3 toCentre = pose.getOrigin() - from;
  const float along = toCentre.dot(direction);
  const float missSq = toCentre.length2() - along * along;
  const float radiusSq = g.radius * g.radius;
  if (along < 0.0f || missSq > radiusSq) return false;
  distance = along - std::sqrt(radiusSq - missSq);
  if (distance > length) return false;
  normal = (from + direction * distance - pose.getOrigin()).normalized();
  return true;
}

}  // namespace

bool PhysicsScene::InsideStaticSolid(const Vec3& point, const ColliderRecord& except) const {
  bool inside = false;
  grid_.ForEachIn(grid_.CellsOverlapping(point, point), [&](uint32_t id) {
    const ColliderRecord& r = colliders_[id];
    if (inside || &r == &except || r.trigger || !r.object) return;
    inside = ShapeContains(r, r.object->getWorldTransform(), point);
  });
  if (inside) return true;
  for (uint32_t id : simulatedStatics_) {
    const ColliderRecord& r = colliders_[id];
    if (r.large && &r != &except && !r.trigger && ShapeContains(r, r.object->getWorldTransform(), point)) return true;
  }
  return false;
}

std::optional<RaycastHit> PhysicsScene::Raycast(const Vec3& origin, const Vec3& unitDirection, float length,
                                                bool hitTriggers) {
  ++rayVisit_;
  const btVector3 from = ToBullet(origin);
  std::optional<RaycastHit> best;
  float bestDistance = length;

  const auto test = [&](ColliderRecord& r, btCollisionObject& object) {
    if (r.trigger && !hitTriggers) return;
    const btTransform& pose = object.getWorldTransform();
    if (ShapeContains(r, pose, origin)) return;
    float distance = 0.0f;
    btVector3 normal;
    if (!RayMeets(r.geometry, pose, from, ToBullet(unitDirection), bestDistance, distance, normal)) return;
    if (best && distance >= bestDistance) return;
    bestDistance = distance;
    best = RaycastHit{r.collider, origin + unitDirection * distance, FromBullet(normal), distance};
  };

  for (BodyRecord& b : bodies_)
    if (b.rigidbody && b.collider != 0) test(colliders_[b.collider - 1], *b.body);
  for (size_t i = 0; i < simulatedStatics_.size(); ++i) {
    ColliderRecord& r = colliders_[simulatedStatics_[i]];
    if (r.large) test(r, *r.object);
  }
  grid_.ForEachAlongRay(origin, unitDirection, length, [&](const std::vector<uint32_t>& ids, float entry) {
    if (best && entry > bestDistance) return false;
    // Testing may refile a moved collider and so change this very list: test a copy.
    const std::vector<uint32_t> here = ids;
    for (uint32_t id : here) {
      ColliderRecord& r = colliders_[id];
      if (r.rayVisit == rayVisit_ || !r.collider) continue;
      r.rayVisit = rayVisit_;
      RefreshStatic(id);
      test(r, *r.object);
    }
    return true;
  });
  return best;
}

}  // namespace vx
