/*
 * Builds small physics scenes for the contact tests and collects what their objects hear. The
 * builders create colliders inside a build scope; bodies get a listener at once, static objects
 * only when a test calls Listen. Every listener appends to the fixture's one log, which Entries
 * filters by hook and receiver.
 */
#include "PhysicsFixture.h"

#include "engine/core/Reflection.h"

#include <stdexcept>

VX_DEFINE_COMPONENT(vx::test::ContactLog)

namespace vx::test {

void ContactLog::Describe(TypeBuilder<ContactLog>&) {}

void ContactLog::Note(const char* hook, Collider& other) {
  // A component added without Listen may have no log; its events are then dropped.
  if (log)
    log->push_back({hook, Object().Name(), other.Object().Name(), static_cast<int>(GetWorld().Time().frameCount)});
}

Rigidbody& BodyOf(SceneObject* object) {
  Rigidbody* body = object->GetComponent<Rigidbody>();
  // Throwing lets callers use the reference unchecked, and the message names the object.
  if (!body) throw std::runtime_error("no Rigidbody on " + object->Name());
  return *body;
}

SceneObject* PhysicsTest::StaticBox(const std::string& name, const Vec3& position, const Vec3& size, bool trigger) {
  World::BuildScope scope(world);
  SceneObject* o = world.CreateObject(name);
  o->GetTransform().SetPosition(position);
  auto* box = o->AddComponent<BoxCollider>();
  box->Size = size;
  box->IsTrigger = trigger;
  return o;
}

SceneObject* PhysicsTest::StaticSphere(const std::string& name, const Vec3& position, float radius, bool trigger) {
  World::BuildScope scope(world);
  SceneObject* o = world.CreateObject(name);
  o->GetTransform().SetPosition(position);
  auto* sphere = o->AddComponent<SphereCollider>();
  sphere->Radius = radius;
  sphere->IsTrigger = trigger;
  return o;
}

SceneObject* PhysicsTest::BodyBox(const std::string& name, const Vec3& position, const Vec3& size) {
  World::BuildScope scope(world);
  SceneObject* o = world.CreateObject(name);
  o->GetTransform().SetPosition(position);
  o->AddComponent<BoxCollider>()->Size = size;
  o->AddComponent<Rigidbody>();
  // Calling Listen again on this object would add a second ContactLog and record each event twice.
  Listen(*o);
  return o;
}

void PhysicsTest::Listen(SceneObject& object) { object.AddComponent<ContactLog>()->log = &log; }

// Returns copies in delivery order, so they outlast a later log.clear(); no match gives an empty
// vector.
std::vector<ContactRecord> PhysicsTest::Entries(const std::string& hook, const std::string& self) const {
  std::vector<ContactRecord> out;
  for (const ContactRecord& r : log)
    if (r.hook == hook && r.self == self) out.push_back(r);
  return out;
}

}  // namespace vx::test
