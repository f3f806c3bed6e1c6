#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SlotIterator.h"

#include <cstdint>
#include <vector>

namespace vx {

// A live view of every component of one exact type on objects active in the
// hierarchy, in creation order, skipping those marked for destruction (what
// World::FindAll returns, without building a list). Getting one is O(1); it
// reads the world's type registry as it is at the time of use, so a view kept
// across frames sees components added and destroyed since.
template <class T>
class ComponentView {
 public:
  ComponentView() = default;
  ComponentView(const std::vector<Registry<Component>>* registries, uint32_t typeId)
      : registries_(registries), typeId_(typeId) {}

  // Shown: not marked for destruction, on an object active in the hierarchy.
  struct Visible {
    bool operator()(const Component* c) const { return c && !c->IsDestroying() && c->Object().ActiveInHierarchy(); }
  };
  using Iterator = SlotIterator<Component, T, Visible>;

  Iterator begin() const { return Iterator(Get(), 0); }
  Iterator end() const {
    const Registry<Component>* r = Get();
    return Iterator(r, r ? r->SlotCount() : 0);
  }
  size_t Count() const {
    size_t n = 0;
    for (auto it = begin(); it != end(); ++it) ++n;
    return n;
  }

 private:
  // Looked up at each use: the world's list of registries grows as types are first used.
  const Registry<Component>* Get() const {
    return registries_ && typeId_ < registries_->size() ? &(*registries_)[typeId_] : nullptr;
  }

  const std::vector<Registry<Component>>* registries_ = nullptr;
  uint32_t typeId_ = 0;
};

}  // namespace vx
