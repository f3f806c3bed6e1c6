// Ray casts and point tests against the scene's colliders, far statics included.
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsScene.h"

#include <glm/vector_relational.hpp>

#include <vector>

namespace vx {

// Reads the grid as it stands: a static still waiting to be refiled is tested where it was last
// placed.
bool PhysicsScene::InsideStaticSolid(const Vec3& point, const ColliderRecord& except) const {
  const auto contains = [&](const ColliderRecord& r) {
    if (&r == &except || r.trigger || !r.object) return false;
    if (glm::any(glm::lessThan(point, r.boundsMin)) || glm::any(glm::greaterThan(point, r.boundsMax))) return false;
    return ShapeContains(r.geometry, r.object->getWorldTransform(), point);
  };
  // One cell is enough, because a filed static is listed in each cell its bounds overlap.
  if (const std::vector<uint32_t>* here = grid_.IdsIn(grid_.CellsOverlapping(point, point).min))
    for (uint32_t id : *here)
      if (contains(colliders_[id])) return true;
  // Large statics are not in the grid but stay in the Bullet world, so this list holds them; the
  // smaller ones in it were covered by the grid lookup.
  for (uint32_t id : simulatedStatics_)
    if (colliders_[id].large && contains(colliders_[id])) return true;
  return false;
}

std::optional<RaycastHit> PhysicsScene::Raycast(const Vec3& origin, const Vec3& unitDirection, float length,
                                                bool hitTriggers) {
  RefileMovedStatics();  // a static moved since the last step is looked for where it is now
  // A new number makes each record's rayVisit stale at once, so nothing has to be cleared between
  // casts.
  ++rayVisit_;
  const btVector3 from = ToBullet(origin);
  std::optional<RaycastHit> best;
  float bestDistance = length;

  const auto test = [&](ColliderRecord& r, btCollisionObject& object) {
    if (r.trigger && !hitTriggers) return;
    const btTransform& pose = object.getWorldTransform();
    // A ray that starts inside a collider passes through it without a hit.
    if (ShapeContains(r.geometry, pose, origin)) return;
    float distance = 0.0f;
    btVector3 normal;
    if (!RayMeets(r.geometry, pose, from, ToBullet(unitDirection), bestDistance, distance, normal)) return;
    // On equal distances the first collider found stays; with no hit yet, one at exactly `length`
    // still counts.
    if (best && distance >= bestDistance) return;
    bestDistance = distance;
    best = RaycastHit{r.collider, origin + unitDirection * distance, FromBullet(normal), distance};
  };

  // Bodies are not in the grid. Testing them and the large statics first can shorten bestDistance
  // and end the grid walk sooner.
  for (BodyRecord& b : bodies_)
    if (b.rigidbody && b.collider != 0) test(colliders_[b.collider - 1], *b.body);
  for (size_t i = 0; i < simulatedStatics_.size(); ++i) {
    ColliderRecord& r = colliders_[simulatedStatics_[i]];
    if (r.large) test(r, *r.object);
  }
  grid_.ForEachAlongRay(origin, unitDirection, length, [&](const std::vector<uint32_t>& ids, float entry) {
    // A collider spanning cells may be hit beyond the current one, so a hit does not end the walk
    // by itself. With a hit at 9, a cell entered at 7 is still searched and one entered at 11
    // stops it.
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
