// Internal to engine/physics: the Bullet world and what it mirrors of the scene.
// Only this module's .cpp files include it (it pulls in Bullet).
//
// Static colliders (no Rigidbody on their object) are filed in a uniform grid
// and enter the Bullet world only while a rigid body is near: Bullet's step
// visits every object it holds, so a course of tens of thousands of pieces
// would otherwise cost every step what the whole course holds.
//
// The class is defined over several files, one per concept: PhysicsScene.cpp
// (tables, rigid bodies, the step), StaticStreaming.cpp (statics in and out of
// the Bullet world), ShapeQueries.cpp (rays and point tests) and
// ContactCollection.cpp (touching pairs for the ContactTracker). What depends on
// a collider's kind of shape is in ColliderShapes.cpp.
#pragma once

#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PairLimitedBroadphase.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/StaticGrid.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vx {

class Rigidbody;

struct ColliderRecord {
  Collider* collider = nullptr;             // the component; null while the slot is free
  uint32_t body = 0;                        // slot + 1 of the rigid body this collider shapes; 0 for a static collider
  bool ignored = false;                     // an extra collider on a rigid body's object: not simulated
  bool trigger = false;                     // IsTrigger as last applied
  ColliderGeometry geometry;                // as last applied to `shape`
  Vec3 scale{1.0f};                         // the object's world scale `geometry` was made for
  uint64_t poseStamp = 0;                   // PoseStamp() of the object when last placed
  std::unique_ptr<btCollisionShape> shape;  // box or sphere, resized in place
  std::unique_ptr<btCollisionObject> object;  // static colliders only
  // Static colliders only:
  Vec3 boundsMin{0.0f}, boundsMax{0.0f};  // world bounds when last placed
  CellRange cells;                        // where the grid files it (empty when large)
  bool large = false;                     // too big to file: always in the Bullet world
  bool simulated = false;                 // in the Bullet world now
  bool watched = false;                   // its object's pose is watched (SceneObject::WatchPose)
  bool moved = false;                     // on the moved list, to be refiled before the next step or ray
  uint64_t wantedStep = 0;                // last step a rigid body was near
  uint64_t rayVisit = 0;                  // last ray cast that tested it
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;  // the component; null while the slot is free
  uint32_t collider = 0;           // slot + 1 of the collider giving its shape; 0 when it has none
  std::unique_ptr<btRigidBody> body;
  float mass = 1.0f;  // settings as last applied
  bool kinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  uint64_t poseStamp = 0;          // PoseStamp() of the object when last placed or written
  Vec3 scale{1.0f};                // the object's world scale when last placed
  bool reportedNotFinite = false;  // the one error line for a step that left it beyond float range was written
};

// Identity of an object's world pose: changes whenever the object or any
// ancestor changes its local pose or the chain of parents changes.
uint64_t PoseStamp(const SceneObject& object);

class PhysicsScene final : public PoseListener {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void Attach(Rigidbody& rigidbody);
  void Detach(Rigidbody& rigidbody);
  bool Contains(const Collider& collider) const { return *collider.slot_ != 0; }

  Vec3 VelocityOf(const Rigidbody& rigidbody) const;
  void SetVelocityOf(Rigidbody& rigidbody, const Vec3& velocity);

  void SetGravity(const Vec3& gravity);
  Vec3 Gravity() const { return gravity_; }

  // One fixed step: scene to Bullet, statics near bodies in, simulate, poses
  // back to the scene, then this step's contact events into Events().
  void Step(float seconds);
  const std::vector<ContactEvent>& Events() const { return events_; }

  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& unitDirection, float length, bool hitTriggers);

  size_t BodyCount() const { return bodyCount_; }
  size_t StaticCount() const { return staticCount_; }
  size_t StaticsSimulated() const { return simulatedStatics_.size(); }
  size_t OverlappingPairs() const {
    return static_cast<size_t>(broadphase_->getOverlappingPairCache()->getNumOverlappingPairs());
  }

  // A watched object (or an ancestor) moved: its statics are refiled before the next step or ray.
  void PoseChanged(SceneObject& moved) override;

  // For the seam filter: the record behind a Bullet object, or null.
  const ColliderRecord* RecordOf(const btCollisionObject& object) const;
  // The same by a Bullet object's user index (its collider's slot + 1), or null.
  const ColliderRecord* RecordAt(int userIndex) const;
  bool IsMovingSolid(const ColliderRecord& record) const;
  // Whether `point` lies inside a static solid collider other than `except`.
  bool InsideStaticSolid(const Vec3& point, const ColliderRecord& except) const;

 private:
  // A static grid cell is about four floor tiles wide: small enough that a body
  // pulls in only what is around it, large enough that most pieces fit one cell.
  static constexpr float kCellSize = 4.0f;
  // Collision groups of our own: bodies meet bodies and statics; statics meet only bodies.
  static constexpr int kBodyGroup = 1 << 6;
  static constexpr int kStaticGroup = 1 << 7;

  uint32_t NewColliderSlot();
  uint32_t NewBodySlot();
  void ResizeShape(ColliderRecord& record, const ColliderGeometry& geometry);
  void MakeStatic(uint32_t id);
  void DropStatic(uint32_t id);  // out of the grid and the Bullet world; keeps the shape
  void PlaceStatic(uint32_t id);
  void Simulate(uint32_t id);
  void Unsimulate(uint32_t id);
  void RefreshStatic(uint32_t id);  // follows moves and field changes
  void SetBodyShape(BodyRecord& body, uint32_t colliderId);
  void ApplySettings(BodyRecord& body);
  void SyncBody(BodyRecord& body);
  void WriteBack(BodyRecord& body);
  void ReportPairLimit();
  void BringNearStaticsIn(float stepSeconds);
  void RefileMovedStatics();
  void CollectContacts();

  Vec3 gravity_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<PairLimitedBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  bool reportedPairLimit_ = false;
  btEmptyShape emptyShape_;

  std::vector<ColliderRecord> colliders_;
  std::vector<uint32_t> freeColliders_;
  std::vector<BodyRecord> bodies_;
  std::vector<uint32_t> freeBodies_;
  size_t bodyCount_ = 0;
  size_t staticCount_ = 0;

  StaticGrid grid_;
  std::vector<uint32_t> simulatedStatics_;  // static collider ids now in the Bullet world
  std::vector<uint32_t> nearStatics_;       // scratch: the ids one body's reach finds, gathered before any is placed
  uint64_t step_ = 0;                       // fixed steps taken
  std::vector<bool> colliderTypes_;         // by ComponentType id: collider classes seen so far
  std::vector<uint32_t> movedStatics_;      // static collider ids whose objects moved since the last refile
  World* sceneWorld_ = nullptr;             // the world whose moves this scene listens to, once a static is known
  uint64_t rayVisit_ = 0;

  ContactTracker tracker_;
  std::vector<ContactPair> touching_;
  std::vector<ContactEvent> events_;
};

}  // namespace vx
