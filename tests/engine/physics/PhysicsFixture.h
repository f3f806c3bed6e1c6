// A world with physics, builders for the few shapes the tests need, and a
// component that records the contact hooks it receives.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test {

struct ContactRecord {
  std::string hook;   // "TriggerEnter", "TriggerStay", "CollisionBegin", "CollisionEnd"
  std::string self;   // name of the receiving object
  std::string other;  // name of the other collider's object
  int frame;          // world frame in which it was delivered
  friend bool operator==(const ContactRecord&, const ContactRecord&) = default;
};

// Appends every contact hook of its object to the log it is given.
class ContactLog : public Component {
  VX_COMPONENT(ContactLog)
 public:
  std::vector<ContactRecord>* log = nullptr;

  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void OnCollisionBegin(Collider& other) override { Note("CollisionBegin", other); }
  void OnCollisionEnd(Collider& other) override { Note("CollisionEnd", other); }

 private:
  void Note(const char* hook, Collider& other);
};

// The object's Rigidbody; throws (failing the test) when it has none.
Rigidbody& BodyOf(SceneObject* object);

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  World world;
  Physics& physics = world.AddSubsystem<Physics>();
  std::vector<ContactRecord> log;

  // A static box of `size` centred at `position`.
  SceneObject* StaticBox(const std::string& name, const Vec3& position, const Vec3& size = kOne3, bool trigger = false);
  SceneObject* StaticSphere(const std::string& name, const Vec3& position, float radius, bool trigger = false);
  // A dynamic unit box with a contact log.
  SceneObject* BodyBox(const std::string& name, const Vec3& position, const Vec3& size = kOne3);
  // A contact log on `object`, writing to `log`.
  void Listen(SceneObject& object);
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // Log entries with this hook and receiver.
  std::vector<ContactRecord> Entries(const std::string& hook, const std::string& self) const;
};

}  // namespace vx::test
