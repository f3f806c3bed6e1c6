// Iterating a registry's slots in creation order, skipping the ones a view
// does not show (ComponentView, ObjectView).
#pragma once

#include "engine/core/Registry.h"

#include <cstddef>

namespace vx {

// Walks the slots of `Registry<Slot>` as `T` (a type derived from Slot, or
// Slot itself), stepping over every slot for which `Visible{}(slot)` is false.
// A null registry is an empty range.
template <class Slot, class T, class Visible>
class SlotIterator {
 public:
  SlotIterator(const Registry<Slot>* r, size_t i) : r_(r), i_(i) { Skip(); }
  T& operator*() const { return *static_cast<T*>(r_->SlotAt(i_)); }
  T* operator->() const { return static_cast<T*>(r_->SlotAt(i_)); }
  SlotIterator& operator++() {
    ++i_;
    Skip();
    return *this;
  }
  bool operator==(const SlotIterator& o) const { return i_ == o.i_; }

 private:
  void Skip() {
    while (r_ && i_ < r_->SlotCount() && !Visible{}(r_->SlotAt(i_))) ++i_;
  }
  const Registry<Slot>* r_;
  size_t i_;
};

}  // namespace vx
