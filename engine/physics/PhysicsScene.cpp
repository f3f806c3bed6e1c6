#include "engine/physics/PhysicsScene.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SeamFilter.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

// The scene's tables and rigid bodies, and the order of a step. Static
// streaming is in StaticStreaming.cpp, ray casts and point tests in
// ShapeQueries.cpp, contact collection in ContactCollection.cpp.

namespace vx {

namespace {

// Zero is refused because Bullet takes mass 0 as immovable; isfinite also turns away NaN and
// infinity.
bool ValidMass(float mass) { return std::isfinite(mass) && mass > 0.0f; }

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

}  // namespace

// Hashes the object and each ancestor, from the object up to the root. Only equality of two stamps
// means anything; the values have no order.
uint64_t PoseStamp(const SceneObject& object) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    // The address goes in beside the version, so that a new parent whose version happens to equal
    // the old one's still changes the stamp.
    mix(reinterpret_cast<uintptr_t>(o));
    mix(o->GetTransform().Version());
  }
  return h;
}

PhysicsScene::PhysicsScene() : gravity_(0.0f, -9.81f, 0.0f), grid_(kCellSize) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<PairLimitedBroadphase>();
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
  // Stops listening before the tables go, so no pose report can reach a scene that is half torn
  // down.
  if (sceneWorld_) sceneWorld_->RemovePoseListener(*this);
  // Colliders and bodies unhook themselves in OnDisable; anything left goes with the world.
  for (auto& b : bodies_)
    if (b.body && b.body->isInWorld()) world_->removeRigidBody(b.body.get());
  // A plain collision object has a broadphase handle only while it is in a world, so the handle
  // serves as the test here.
  for (auto& c : colliders_)
    if (c.object && c.object->getBroadphaseHandle()) world_->removeCollisionObject(c.object.get());
  // Bodies, shapes and emptyShape_ are declared after world_ and would be destroyed before it, so
  // the world is ended by hand while they still exist.
  world_.reset();
}

// ---- slots -----------------------------------------------------------------

uint32_t PhysicsScene::NewColliderSlot() {
  if (!freeColliders_.empty()) {
    const uint32_t id = freeColliders_.back();
    freeColliders_.pop_back();
    return id;
  }
  // With three records and none free, this returns id 3, which the collider stores as 4. Growing
  // may move the records, so a ColliderRecord reference taken before the call must not be used
  // after it.
  colliders_.emplace_back();
  return static_cast<uint32_t>(colliders_.size() - 1);
}

uint32_t PhysicsScene::NewBodySlot() {
  if (!freeBodies_.empty()) {
    const uint32_t id = freeBodies_.back();
    freeBodies_.pop_back();
    return id;
  }
  // Growing moves the records but not the btRigidBody objects Bullet points to, as each is held by
  // a unique_ptr.
  bodies_.emplace_back();
  return static_cast<uint32_t>(bodies_.size() - 1);
}

const ColliderRecord* PhysicsScene::RecordOf(const btCollisionObject& object) const {
  return RecordAt(object.getUserIndex());
}

const ColliderRecord* PhysicsScene::RecordAt(int index) const {
  if (index <= 0 || static_cast<size_t>(index) > colliders_.size()) return nullptr;
  const ColliderRecord& r = colliders_[static_cast<size_t>(index - 1)];
  return r.collider ? &r : nullptr;
}

// Kinematic bodies count as moving too: the test asks for a link to a body, not for what drives
// it.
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

  // A Rigidbody that has no slot yet does not count. The collider then becomes static, and
  // Attach(Rigidbody&) takes it over if the body is attached later.
  Rigidbody* rigidbody = collider.Object().GetComponent<Rigidbody>();
  if (rigidbody && *rigidbody->slot_ != 0) {
    BodyRecord& body = bodies_[*rigidbody->slot_ - 1];
    r.body = *rigidbody->slot_;
    if (body.collider == 0) {
      SetBodyShape(body, id + 1);
    } else {
      // It keeps its slot and its link to the body, so Detach will not treat it as a static.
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
    // Must run before the record is cleared: the Bullet body still points to this shape, and
    // SetBodyShape reads the old collider's serial from the record. The body itself stays in the
    // world without a shape.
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
  // The vx:: is needed, since the plain name would find this member function instead of the free
  // one.
  vx::ResizeShape(*r.shape, g);
  r.geometry = g;
}

// ---- bodies ------------------------------------------------------------------

void PhysicsScene::Attach(Rigidbody& rigidbody) {
  if (*rigidbody.slot_ != 0) return;
  const uint32_t id = NewBodySlot();
  *rigidbody.slot_ = id + 1;
  BodyRecord& b = bodies_[id];
  b = BodyRecord{};
  b.rigidbody = &rigidbody;
  // The mass of 1 is a placeholder until SetBodyShape applies the real settings. There is no
  // motion state, so poses are read from and written to the body's world transform directly.
  b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &emptyShape_));
  // The body never falls asleep, so a new velocity or pose takes effect without having to wake it.
  b.body->setActivationState(DISABLE_DEACTIVATION);
  b.mass = rigidbody.Mass;
  b.kinematic = rigidbody.IsKinematic;
  b.useGravity = rigidbody.UseGravity;
  b.freezeRotation = rigidbody.FreezeRotation;
  ++bodyCount_;

  // A collider already on the object stops being static and becomes the body's shape.
  uint32_t shapeId = 0;
  for (Collider* c : rigidbody.Object().GetComponents<Collider>()) {
    // Colliders without a slot are not attached and are left alone.
    if (*c->slot_ == 0) continue;
    ColliderRecord& r = colliders_[*c->slot_ - 1];
    if (r.body != 0) continue;
    tracker_.Forget(c->Serial());
    // DropStatic keeps the shape, which the body can then use. It comes before the link to the
    // body is set, while the record is still that of a static.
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
  // Called even when shapeId is 0, because a body without a collider still has to enter the world
  // to fall.
  SetBodyShape(b, shapeId);
  // Takes up the velocity that was set or saved while the body had no slot.
  b.body->setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBullet(*rigidbody.velocity_));
}

void PhysicsScene::Detach(Rigidbody& rigidbody) {
  if (*rigidbody.slot_ == 0) return;
  const uint32_t id = *rigidbody.slot_ - 1;
  BodyRecord& b = bodies_[id];
  *rigidbody.velocity_ = FromBullet(b.body->getLinearVelocity());
  if (b.body->isInWorld()) world_->removeRigidBody(b.body.get());
  // Its colliders stay where they are, as static colliders. They are all on
  // its own object: looking only there keeps removing many bodies linear.
  for (Collider* c : rigidbody.Object().GetComponents<Collider>()) {
    if (*c->slot_ == 0 || colliders_[*c->slot_ - 1].body != id + 1) continue;
    tracker_.Forget(c->Serial());
    MakeStatic(*c->slot_ - 1);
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
  // Starts without the trigger flag, so a solid shape does not inherit it from a trigger it
  // replaces.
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
  // SyncBody skips the settings while the body is out of the world, so they are applied here. Pose
  // and settings are both in place before the body is added.
  ApplySettings(b);
  // With a collider the mask is 64 | 128 = 192, bodies and statics. Without one it is 0, so the
  // body meets nothing but is still moved by the step.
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
  // Bullet reads zero inertia as no response to torque, which is what a kinematic, frozen or
  // shapeless body keeps.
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
  // The zero angular factor only blocks new spin, so spin the body already has is cleared too.
  if (b.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
  if (b.useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBullet(gravity_));
  } else {
    // The flag keeps a later world gravity change from reaching this body; the zero below removes
    // the gravity it has now.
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
    // Collider fields are plain data that report no change, so the geometry is computed on each
    // call and compared with what was last applied.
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
  // Comes after the resize, so that inertia is worked out from the new size.
  if (settingsChanged && b.body->isInWorld()) ApplySettings(b);
  // A reshape alone also needs a new pose, because the body is placed at the collider's centre and
  // that may have shifted.
  if (moved || reshaped) {
    const Transform& t = rb.GetTransform();
    const btTransform pose = ShapeTransform(t.Position(), t.Rotation(), r ? r->geometry : ColliderGeometry{});
    b.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the world
    // transform. Setting both makes the move a jump without velocity.
    b.body->setInterpolationWorldTransform(pose);
    b.poseStamp = stamp;
    if (b.body->isInWorld()) world_->updateSingleAabb(b.body.get());
  }
}

void PhysicsScene::WriteBack(BodyRecord& b) {
  if (b.kinematic) return;
  Transform& t = b.rigidbody->GetTransform();
  const btTransform& pose = b.body->getWorldTransform();
  // A gravity or velocity near the float range (1e38) overflows within a few
  // steps; the body stays where the step found it rather than taking the scene
  // (and every ray and bound that reads it) to infinity.
  if (!Finite(pose.getOrigin()) || !Finite(b.body->getLinearVelocity()) || !Finite(b.body->getAngularVelocity())) {
    if (!b.reportedNotFinite)
      LogError(
          "\"{}\": the rigid body's position or velocity went beyond the range of numbers (gravity or speed "
          "too large); it is held where it was",
          b.rigidbody->Object().Name());
    b.reportedNotFinite = true;
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.poseStamp = 0;
    SyncBody(b);  // back to the scene's pose
    return;
  }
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
  // A velocity given to an attached kinematic body is dropped, not kept for later.
  if (!b.kinematic) b.body->setLinearVelocity(ToBullet(velocity));
}

void PhysicsScene::SetGravity(const Vec3& gravity) {
  // ApplySettings reads this copy when it gives a body its gravity, so it has to change together
  // with the world's.
  gravity_ = gravity;
  world_->setGravity(ToBullet(gravity));  // reaches every body that uses world gravity
}

// ---- stepping ------------------------------------------------------------------

void PhysicsScene::Step(float seconds) {
  ++step_;
  for (BodyRecord& b : bodies_)
    if (b.rigidbody) SyncBody(b);
  RefileMovedStatics();
  // Field changes (size, centre, trigger) are not reported: those near bodies are looked at every step.
  for (size_t i = 0; i < simulatedStatics_.size(); ++i) RefreshStatic(simulatedStatics_[i]);
  BringNearStaticsIn(seconds);

  world_->stepSimulation(seconds, 0);
  ReportPairLimit();

  for (BodyRecord& b : bodies_)
    if (b.rigidbody) WriteBack(b);
  CollectContacts();
}

void PhysicsScene::ReportPairLimit() {
  const PairLimitedBroadphase::Refused refused = broadphase_->TakeRefused();
  if (!refused.any || reportedPairLimit_) return;
  reportedPairLimit_ = true;
  const auto name = [this](int userIndex) -> std::string {
    const ColliderRecord* r = RecordAt(userIndex);
    return fmt::format("\"{}\"", r ? r->collider->Object().Name() : "?");
  };
  const std::string among = refused.b ? fmt::format("{} and {}", name(refused.a), name(refused.b)) : name(refused.a);
  LogError(
      "physics: more than {} pairs of colliders overlap at once ({} among them: colliders heaped at one point?); "
      "further pairs pass through each other",
      PairLimitedBroadphase::kMaxPairs, among);
}

}  // namespace vx
