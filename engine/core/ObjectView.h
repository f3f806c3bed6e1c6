#pragma once

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SlotIterator.h"

#include <vector>

namespace vx {

// A live view of the objects in one registry (for example all objects with a
// tag), in creation order, skipping destroyed, marked and inactive objects.
// Getting one is O(1); it reads the registry as it is at the time of use.
class ObjectView {
 public:
  explicit ObjectView(const Registry<SceneObject>* registry = nullptr) : registry_(registry) {}

  // Shown: not destroyed nor marked for destruction, active in the hierarchy.
  struct Visible {
    bool operator()(const SceneObject* o) const { return o && !o->IsDestroying() && o->ActiveInHierarchy(); }
  };
  using Iterator = SlotIterator<SceneObject, SceneObject, Visible>;

  Iterator begin() const { return Iterator(registry_, 0); }
  Iterator end() const { return Iterator(registry_, registry_ ? registry_->SlotCount() : 0); }

  // The n-th visible object counted from the newest (0 is the newest), or nullptr.
  SceneObject* FromEnd(size_t n) const {
    if (!registry_) return nullptr;
    for (size_t i = registry_->SlotCount(); i-- > 0;) {
      SceneObject* o = registry_->SlotAt(i);
      if (Visible{}(o) && n-- == 0) return o;
    }
    return nullptr;
  }
  size_t Count() const {
    size_t n = 0;
    for (auto it = begin(); it != end(); ++it) ++n;
    return n;
  }
  bool Empty() const { return begin() == end(); }
  std::vector<SceneObject*> ToVector() const {
    std::vector<SceneObject*> out;
    for (SceneObject& o : *this) out.push_back(&o);
    return out;
  }

 private:
  const Registry<SceneObject>* registry_;
};

}  // namespace vx
