// Internal to engine/physics. Turns the pairs touching after each fixed step
// into events by comparing them with the pairs of the step before.
#pragma once

#include "engine/core/Handle.h"

#include <cstdint>
#include <vector>

namespace vx {

class Collider;

struct ContactEvent {
  enum class Kind { TriggerEnter, TriggerStay, CollisionBegin, CollisionEnd };
  Kind kind;
  Weak<Collider> a;  // the collider created first
  Weak<Collider> b;
};

struct ContactPair {
  uint64_t serialA = 0;  // creation serials, serialA < serialB: the pair's identity and its order
  uint64_t serialB = 0;
  Weak<Collider> a;
  Weak<Collider> b;
  bool trigger = false;  // an overlap with a trigger volume rather than a solid contact
};

class ContactTracker {
 public:
  // `touching` is every pair touching after this step, in any order (it is
  // sorted here). Appends this step's events to `events`: trigger enters, then
  // trigger stays (every overlapping pair, new ones included), then collision
  // begins, then collision ends; each group in pair order.
  void Update(std::vector<ContactPair>& touching, std::vector<ContactEvent>& events);
  // Drops every pair of a collider leaving the simulation, so it reports nothing further.
  void Forget(uint64_t serial);
  void Clear() { previous_.clear(); }

 private:
  std::vector<ContactPair> previous_;  // sorted, as touching after the last step
};

}  // namespace vx
