#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace vx {

Physics::Physics() : scene_(std::make_unique<PhysicsScene>()) { scene_->SetGravity(kDefaultGravity); }

Physics::~Physics() = default;

void Physics::SetGravity(const Vec3& gravity) { scene_->SetGravity(gravity); }

Vec3 Physics::Gravity() const { return scene_->Gravity(); }

void Physics::SetFixedStep(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    LogError("Physics fixed step must be a number of seconds above 0, got {}; keeping {}", seconds, fixedStep_);
    return;
  }
  fixedStep_ = seconds;
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float length) const {
  // Each coordinate on its own: the length or dot product of far but finite
  // coordinates (1e20) overflows.
  const auto finite = [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  if (!finite(origin) || !finite(direction) || direction == Vec3(0.0f)) {
    LogError(
        "Physics::Raycast: origin and direction must be finite and the direction not zero, got ({}, {}, {}) "
        "towards ({}, {}, {})",
        origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
    return std::nullopt;
  }
  if (!(length > 0.0f) || !std::isfinite(length)) {
    if (!(length == 0.0f)) LogError("Physics::Raycast: length must be a finite number of units, got {}", length);
    return std::nullopt;
  }
  Vec3 shortened = direction;
  if (!std::isfinite(glm::length(direction)))  // too long to measure as it is
    shortened /= std::max({std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)});
  return scene_->Raycast(origin, shortened / glm::length(shortened), length, raysHitTriggers_);
}

void Physics::StepPhysics(World& /*world*/, float deltaTime) {
  // The remainder carries over between frames. With a step of 1/60 s and frames of 25 ms, the
  // first frame takes one step and keeps about 8.3 ms, and the second takes two.
  accumulated_ += deltaTime;
  // Frame times are floats: a frame of "1/60 s" may fall a hair short of one
  // step. Within this tolerance the step is taken (and the debt carried).
  const double tolerance = 1e-4 * fixedStep_;
  int steps = 0;
  while (accumulated_ >= fixedStep_ - tolerance && steps < kMaxStepsPerFrame) {
    accumulated_ -= fixedStep_;
    Step();
    ++steps;
  }
  // A 0.5 s frame holds 30 steps of 1/60 s: 8 run and the time of the other 22 is dropped. A
  // remainder of one step or less is kept.
  if (steps == kMaxStepsPerFrame && accumulated_ > fixedStep_) accumulated_ = 0.0;
}

void Physics::Step() {
  // Leaves accumulated_ alone, so a direct call adds a step without using up frame time.
  scene_->Step(fixedStep_);
  DeliverContacts();
}

namespace {

// A collider still taking part: not disabled, deactivated or marked for destruction.
bool Live(const Collider* c, const PhysicsScene& scene) { return c && c->IsActiveAndEnabled() && scene.Contains(*c); }

void Call(Component& target, ContactEvent::Kind kind, Collider& other) {
  switch (kind) {
    case ContactEvent::Kind::TriggerEnter:
      target.OnTriggerEnter(other);
      break;
    case ContactEvent::Kind::TriggerStay:
      target.OnTriggerStay(other);
      break;
    case ContactEvent::Kind::CollisionBegin:
      target.OnCollisionBegin(other);
      break;
    case ContactEvent::Kind::CollisionEnd:
      target.OnCollisionEnd(other);
      break;
  }
}

}  // namespace

// Hooks may disable, destroy or move anything, so every call re-checks both
// colliders; an event whose collider left stops there.
void Physics::DeliverContacts() {
  // Held as a local copy, so hooks that change the scene's own list cannot disturb this loop.
  const std::vector<ContactEvent> events = scene_->Events();
  for (const ContactEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.Get() : e.b.Get();
      Collider* other = side == 0 ? e.b.Get() : e.a.Get();
      // Breaking skips the second side too, so if a hook on the first object removes either
      // collider, the other object is not told of this event.
      if (!Live(self, *scene_) || !Live(other, *scene_)) break;
      SceneObject& object = self->Object();
      // Indexed, with the size read again on each pass, because a hook may add or remove
      // components and so invalidate iterators.
      for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& target = *object.Components()[i];
        // A disabled component is merely passed over, whereas a collider that has left ends the
        // loop for this object.
        if (!target.IsActiveAndEnabled()) continue;
        if (!Live(self, *scene_) || !Live(other, *scene_)) break;
        Call(target, e.kind, *other);
      }
    }
  }
}

Physics::Counts Physics::GetCounts() const {
  return Counts{scene_->BodyCount(), scene_->StaticCount(), scene_->StaticsSimulated(), scene_->OverlappingPairs()};
}

void Physics::Attach(Collider& collider) { scene_->Attach(collider); }
void Physics::Detach(Collider& collider) { scene_->Detach(collider); }
void Physics::Attach(Rigidbody& body) { scene_->Attach(body); }
void Physics::Detach(Rigidbody& body) { scene_->Detach(body); }
Vec3 Physics::VelocityOf(const Rigidbody& body) const { return scene_->VelocityOf(body); }
void Physics::SetVelocityOf(Rigidbody& body, const Vec3& velocity) { scene_->SetVelocityOf(body, velocity); }

}  // namespace vx
