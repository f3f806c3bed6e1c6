// engine/physics — rigid bodies, box and sphere colliders, trigger volumes,
// contact events and ray casts, simulated on Bullet in fixed steps.
// Depends on engine/core (objects, transforms, the contact hooks of Component)
// and Bullet, which no public header of this module includes.
// It does not do joints, forces other than gravity, compound or mesh shapes,
// collision layers, or interpolation of poses between fixed steps.
#pragma once

#include "engine/core/Subsystem.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace vx {

class Collider;
class PhysicsScene;
class Rigidbody;

// The physics of one world: add it with `world.AddSubsystem<vx::Physics>()`
// before building the scene, find it with `world.Get<vx::Physics>()`. Each frame
// it runs as many fixed steps as the frame's game time has accumulated; after
// each step it delivers trigger enter, trigger stay, collision begin and
// collision end, in that order, pairs ordered by the colliders' creation
// serials, to every enabled component of both objects. See docs/physics.md.
class Physics final : public Subsystem {
 public:
  // One step per frame at the headless frame rate: contact timing and ground
  // probes then line up with frames, and a run is repeatable bit for bit.
  static constexpr float kDefaultFixedStep = 1.0f / 60.0f;
  // Beyond this many steps in one frame the rest of the frame's time is dropped,
  // so one slow frame cannot make every later frame slower still.
  static constexpr int kMaxStepsPerFrame = 8;
  static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  Physics();
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Acts on every dynamic body that uses gravity, from the next step on.
  void SetGravity(const Vec3& gravity);
  Vec3 Gravity() const;

  // The nearest collider along the ray from `origin` in `direction` (any
  // length but zero) within `length` units. Colliders that contain the origin
  // are ignored. Trigger volumes are hit only while RaysHitTriggers() is set.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float length) const;
  // Off by default: rays pass through trigger volumes.
  void SetRaysHitTriggers(bool hit) { raysHitTriggers_ = hit; }
  bool RaysHitTriggers() const { return raysHitTriggers_; }

  void SetFixedStep(float seconds);
  float FixedStep() const { return fixedStep_; }

  void StepPhysics(World& world, float deltaTime) override;
  // One fixed step and its contact events, outside the frame loop (tests, benchmarks).
  void Step();

  // What the Bullet world holds now, for tests and benchmarks.
  struct Counts {
    size_t bodies = 0;            // rigid bodies
    size_t staticColliders = 0;   // static colliders known to the spatial index
    size_t staticsSimulated = 0;  // of those, the ones in the Bullet world now
    size_t overlappingPairs = 0;  // pairs of colliders in the Bullet world whose bounds overlap
  };
  Counts GetCounts() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void Attach(Rigidbody& body);
  void Detach(Rigidbody& body);
  Vec3 VelocityOf(const Rigidbody& body) const;
  void SetVelocityOf(Rigidbody& body, const Vec3& velocity);
  void DeliverContacts();

  std::unique_ptr<PhysicsScene> scene_;
  float fixedStep_ = kDefaultFixedStep;
  double accumulated_ = 0.0;  // game time not yet simulated, in seconds
  bool raysHitTriggers_ = false;
};

}  // namespace vx
