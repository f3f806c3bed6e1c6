// Internal to engine/physics. Bullet's tree broadphase with a cap on the pairs
// it keeps, which stops looking for pairs while it can keep no more.
//
// Bullet keeps a pair (and, once they touch, a contact manifold) for every two
// colliders whose bounds overlap: bodies heaped at one point make a pair of
// every two of them, so 1,000 bodies cost half a million pairs, seconds a step
// and more than a gigabyte, and 10,000 fifty times that. Past kMaxPairs no new
// pair is made (the colliders pass through each other) until pairs end; the
// first refusal is reported. No course comes near it: the line touches a few
// tiles at a time.
//
// A cap on what is kept is not enough. A collider that moves asks the tree for
// everything its bounds overlap: in a heap of 10,000 that is 50 million
// answers a step, each refused (2.2 s a step). And Bullet moves a leaf by
// taking it out and inserting it again from the root, choosing the nearer
// child on the way down: leaves with equal bounds (a heap falling as one)
// always choose the same child, so the tree becomes a list and every insert
// walks it (0.6 s a step at 10,000). So while the cap is reached:
// - a collider that moves or joins asks nothing; what it would have found is a
//   pair the cap refuses anyway, and it looks again on a later move, once
//   pairs have ended;
// - a moving leaf is resized where it is, its ancestors refitted;
// - a tree much deeper than a balanced one is rebuilt, balanced, after the
//   step and while colliders join.
// A collider that meets nothing (a body without a shape) never searches.
// Below the cap everything is Bullet's own code, so scenes that never reach it
// step exactly as on Bullet's broadphase.
#pragma once

#include <btBulletCollisionCommon.h>

namespace vx {

class PairLimitedBroadphase final : public btDbvtBroadphase {
 public:
  static constexpr int kMaxPairs = 20000;

  PairLimitedBroadphase();
  PairLimitedBroadphase(const PairLimitedBroadphase&) = delete;
  PairLimitedBroadphase& operator=(const PairLimitedBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  // The first pair refused since the last call, by the user indices of its
  // objects (read when it was refused: the objects may be gone by the time
  // it is reported).
  struct Refused {
    bool any = false;  // a pair was refused, or a search not made
    int a = 0;         // user index of the first object
    int b = 0;         // of the second; 0 when a search was not made (only the mover is known)
  };
  Refused TakeRefused();

 private:
  // Bullet's own group and mask test, then the cap.
  class Filter final : public btOverlapFilterCallback {
   public:
    explicit Filter(PairLimitedBroadphase& owner) : owner_(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

   private:
    PairLimitedBroadphase& owner_;
  };

  // Rebuilding a tree leaves groups of this many to Bullet's bottom-up pass,
  // which is cubic in them (its default, 128, costs more than the rest).
  static constexpr int kBottomUpLeaves = 8;

  bool Full() const { return m_paircache->getNumOverlappingPairs() >= kMaxPairs; }
  void NoteRefused(const btBroadphaseProxy* a, const btBroadphaseProxy* b);
  // A search Bullet would have made for `mover` was not made.
  void SkippedSearch(const btBroadphaseProxy* mover);
  // Runs `call` (Bullet's createProxy or setAabb) with Bullet's searches for
  // pairs deferred: it then updates the tree only. Deferring is switched off
  // again before Bullet's collide pass, which would otherwise test the whole
  // tree against itself.
  template <class Call>
  auto WithoutSearch(Call call);
  // Bullet's update of a moving leaf (grown by its margin once it leaves its
  // loose box; set exactly when it jumps clear of it), in place. Whether it changed.
  bool ResizeInPlace(btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax);
  void RebalanceIfDeep();

  Filter filter_;
  Refused refused_;
};

}  // namespace vx
