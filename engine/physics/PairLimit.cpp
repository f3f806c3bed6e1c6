/*
 * Accepts or refuses broadphase pairs, testing groups and masks before the cap so that filtered
 * pairs are never recorded as refused.
 */
#include "engine/physics/PairLimit.h"

namespace vx {

bool PairLimit::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  if (cache_.getNumOverlappingPairs() < kMaxPairs) return true;
  // Keeps the first refusal; later ones are dropped until TakeRefused empties this.
  if (!refused_.a) {
    refused_.a = static_cast<const btCollisionObject*>(a->m_clientObject);
    refused_.b = static_cast<const btCollisionObject*>(b->m_clientObject);
  }
  return false;
}

PairLimit::Refused PairLimit::TakeRefused() {
  const Refused out = refused_;
  refused_ = {};
  return out;
}

}  // namespace vx
