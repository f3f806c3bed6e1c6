#pragma once

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace vx {

// A live view of the objects in one registry (for example all objects with a
// tag), in creation order, skipping destroyed, marked and inactive objects.
// Getting one is O(1); it reads the registry as it is at the time of use.
class ObjectView {
 public:
  explicit ObjectView(const Registry<SceneObject>* registry = nullptr) : registry_(registry) {}

  class Iterator {
   public:
    Iterator(const Registry<SceneObject>* r, size_t i) : r_(r), i_(i) { Skip(); }
    SceneObject& operator*() const { return *r_->SlotAt(i_); }
    SceneObject* operator->() const { return r_->SlotAt(i_); }
    Iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    void Skip() {
      while (r_ && i_ < r_->SlotCount() && !Visible(r_->SlotAt(i_))) ++i_;
    }
    const Registry<SceneObject>* r_;
    size_t i_;
  };

  Iterator begin() const { return Iterator(registry_, 0); }
  Iterator end() const { return Iterator(registry_, registry_ ? registry_->SlotCount() : 0); }

  // The n-th visible object counted from the newest (0 is the newest), or nullptr.
  SceneObject* FromEnd(size_t n) const {
    if (!registry_) return nullptr;
    for (size_t i = registry_->SlotCount(); i-- > 0;) {
      SceneObject* o = registry_->SlotAt(i);
      if (Visible(o) && n-- == 0) return o;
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
  static bool Visible(const SceneObject* o) { return o && !o->IsDestroying() && o->ActiveInHierarchy(); }
  const Registry<SceneObject>* registry_;
};

}  // namespace vx
