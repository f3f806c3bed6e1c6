/*
 * Finds what changed between two steps by merging two sorted pair lists, the current one and the
 * one kept from the last Update. A pair found only in the new list starts, one found only in the
 * old list ends, and one in both continues. The merge works only while both lists share the order
 * given by Before.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

namespace vx {

namespace {
bool Before(const ContactPair& x, const ContactPair& y) {
  // The trigger flag is part of the key, so a solid pair that becomes a trigger overlap ends its
  // collision and enters as a new pair.
  return std::tie(x.serialA, x.serialB, x.trigger) < std::tie(y.serialA, y.serialB, y.trigger);
}
bool Same(const ContactPair& x, const ContactPair& y) {
  return x.serialA == y.serialA && x.serialB == y.serialB && x.trigger == y.trigger;
}
}  // namespace

void ContactTracker::Update(std::vector<ContactPair>& touching, std::vector<ContactEvent>& events) {
  std::sort(touching.begin(), touching.end(), Before);
  touching.erase(std::unique(touching.begin(), touching.end(), Same), touching.end());

  std::vector<ContactEvent> enters, stays, begins, ends;
  size_t i = 0, j = 0;
  while (i < touching.size() || j < previous_.size()) {
    // If neither flag is set, the pair is in both lists. With previous 1-2, 1-4 and touching 1-2,
    // 3-4, the pair 1-2 continues, 1-4 ends and 3-4 starts.
    const bool takeNew = j == previous_.size() || (i < touching.size() && Before(touching[i], previous_[j]));
    const bool takeOld = i == touching.size() || (j < previous_.size() && Before(previous_[j], touching[i]));
    if (takeNew) {
      const ContactPair& p = touching[i++];
      if (p.trigger) {
        enters.push_back({ContactEvent::Kind::TriggerEnter, p.a, p.b});
        stays.push_back({ContactEvent::Kind::TriggerStay, p.a, p.b});
      } else {
        begins.push_back({ContactEvent::Kind::CollisionBegin, p.a, p.b});
      }
    } else if (takeOld) {
      const ContactPair& p = previous_[j++];
      if (!p.trigger) ends.push_back({ContactEvent::Kind::CollisionEnd, p.a, p.b});
    } else {
      const ContactPair& p = touching[i++];
      ++j;
      if (p.trigger) stays.push_back({ContactEvent::Kind::TriggerStay, p.a, p.b});
    }
  }
  for (auto* group : {&enters, &stays, &begins, &ends}) events.insert(events.end(), group->begin(), group->end());
  previous_ = touching;
}

void ContactTracker::Forget(uint64_t serial) {
  // Erasing keeps the remaining pairs in order, as the next merge requires.
  std::erase_if(previous_, [serial](const ContactPair& p) { return p.serialA == serial || p.serialB == serial; });
}

}  // namespace vx
