// The pairs touching after a step, handed to the ContactTracker for events.
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsScene.h"

#include <utility>

namespace vx {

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
}  // namespace vx
