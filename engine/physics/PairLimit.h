// Internal to engine/physics. Caps the pairs Bullet's broadphase keeps.
//
// Bullet keeps a pair (and, once they touch, a contact manifold) for every two
// colliders whose bounds overlap: bodies heaped at one point make a pair of
// every two of them, so 1,000 bodies cost half a million pairs, seconds a step
// and more than a gigabyte, and 10,000 fifty times that. Past kMaxPairs no new
// pair is made (the colliders pass through each other) until pairs end; the
// first refusal is reported. No course comes near it: the line touches a few
// tiles at a time.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstddef>

namespace vx {

class PairLimit final : public btOverlapFilterCallback {
 public:
  static constexpr int kMaxPairs = 20000;

  explicit PairLimit(btOverlappingPairCache& cache) : cache_(cache) {}

  // Bullet's own group and mask test, then the cap.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

  // The objects of the first pair refused since the last call, or nulls.
  struct Refused {
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
  };
  Refused TakeRefused();

 private:
  btOverlappingPairCache& cache_;
  mutable Refused refused_;
};

}  // namespace vx
