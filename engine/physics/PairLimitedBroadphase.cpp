#include "engine/physics/PairLimitedBroadphase.h"

#include <algorithm>
#include <cmath>

namespace vx {

PairLimitedBroadphase::PairLimitedBroadphase() : filter_(*this) { m_paircache->setOverlapFilterCallback(&filter_); }

bool PairLimitedBroadphase::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  if (!owner_.Full()) return true;
  owner_.NoteRefused(a, b);
  return false;
}

void PairLimitedBroadphase::NoteRefused(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  if (refused_.any) return;
  const auto index = [](const btBroadphaseProxy* p) {
    return p ? static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex() : 0;
  };
  refused_ = {true, index(a), index(b)};
}

PairLimitedBroadphase::Refused PairLimitedBroadphase::TakeRefused() {
  const Refused out = refused_;
  refused_ = {};
  return out;
}

template <class Call>
auto PairLimitedBroadphase::WithoutSearch(Call call) {
  m_deferedcollide = true;
  auto result = call();
  m_deferedcollide = false;
  return result;
}

void PairLimitedBroadphase::SkippedSearch(const btBroadphaseProxy* mover) {
  NoteRefused(mover, nullptr);
  // Bullet's cleanup checks at least m_newpairs of the kept pairs for an end
  // each step, and a search counts every pair it meets: check them all, as a
  // search in the heap would have made it, so that room is found as soon as
  // pairs end.
  m_newpairs = btMax(m_newpairs, m_paircache->getNumOverlappingPairs());
  m_needcleanup = true;
}

btBroadphaseProxy* PairLimitedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                      void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                      btDispatcher* dispatcher) {
  const auto create = [&] {
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                         collisionFilterMask, dispatcher);
  };
  // A proxy that meets nothing (a body without a shape) can make no pair:
  // searching would only walk everything its bounds overlap.
  if (collisionFilterMask == 0) return WithoutSearch(create);
  if (!Full()) return create();
  auto* p = static_cast<btDbvtProxy*>(WithoutSearch(create));
  SkippedSearch(p);
  // Bullet inserted it from the root, and in a heap every insert lengthens
  // the same path. Rebuilding at a depth of about the square root of
  // n log n keeps both the inserts and the rebuilds near n^1.5 log n in all.
  int depth = 0;
  for (const btDbvtNode* node = p->leaf; node->parent; node = node->parent) ++depth;
  const double leaves = m_sets[DYNAMIC_SET].m_leaves;
  const double logLeaves = std::log2(leaves + 1.0);
  if (depth > std::max(3.0 * logLeaves + 8.0, std::sqrt(leaves * logLeaves)))
    m_sets[DYNAMIC_SET].optimizeTopDown(kBottomUpLeaves);
  return p;
}

void PairLimitedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                    btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (p->m_collisionFilterMask == 0) {
    WithoutSearch([&] {
      btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
      return true;
    });
    return;
  }
  if (!Full()) {
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  if (p->stage == STAGECOUNT) {
    // A resting proxy wakes: Bullet moves it to the tree of moving ones (and would search).
    SkippedSearch(p);
    WithoutSearch([&] {
      btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
      return true;
    });
    return;
  }
  // Bullet would have searched when the leaf changed.
  if (ResizeInPlace(*p, aabbMin, aabbMax)) SkippedSearch(p);
  // The proxy moved in this step: it stays in the tree of moving ones, as in Bullet.
  btDbvtProxy*& list = m_stageRoots[p->stage];
  if (p->links[0])
    p->links[0]->links[1] = p->links[1];
  else
    list = p->links[1];
  if (p->links[1]) p->links[1]->links[0] = p->links[0];
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  p->stage = m_stageCurrent;
  p->links[0] = nullptr;
  p->links[1] = m_stageRoots[m_stageCurrent];
  if (p->links[1]) p->links[1]->links[0] = p;
  m_stageRoots[m_stageCurrent] = p;
}

bool PairLimitedBroadphase::ResizeInPlace(btDbvtProxy& p, const btVector3& aabbMin, const btVector3& aabbMax) {
  btDbvtNode* leaf = p.leaf;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (leaf->volume.Contain(volume)) return false;
  if (Intersect(leaf->volume, volume)) volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
  leaf->volume = volume;
  for (btDbvtNode* node = leaf->parent; node; node = node->parent) {
    btDbvtVolume merged;
    Merge(node->childs[0]->volume, node->childs[1]->volume, merged);
    if (!NotEqual(merged, node->volume)) break;
    node->volume = merged;
  }
  return true;
}

void PairLimitedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  if (Full()) RebalanceIfDeep();
}

// Leaves that joined while the cap was reached went in from the root, and a
// heap makes that a list; resizing in place keeps whatever shape it has.
void PairLimitedBroadphase::RebalanceIfDeep() {
  btDbvt& moving = m_sets[DYNAMIC_SET];
  if (!moving.m_root) return;
  const int balanced = static_cast<int>(std::ceil(std::log2(static_cast<double>(moving.m_leaves) + 1.0)));
  if (btDbvt::maxdepth(moving.m_root) <= 3 * balanced + 8) return;
  moving.optimizeTopDown(kBottomUpLeaves);
}

}  // namespace vx
