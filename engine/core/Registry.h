#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

// An insertion-ordered set of pointers with O(1) insert and erase. Erase leaves a
// hole that iteration skips; holes are squeezed out by Compact(), which the world
// runs at the end of a frame, never during iteration. Items remember their own
// index through the `indexOf` slot they pass in.
template <class T>
class Registry {
 public:
  void Insert(T* item, uint32_t& index) {
    index = static_cast<uint32_t>(items_.size());
    items_.push_back(item);
    ++live_;
  }
  void Erase(uint32_t index) {
    if (index < items_.size() && items_[index]) {
      items_[index] = nullptr;
      --live_;
    }
  }
  // `indexOf(item)` must give the item's index slot so it can be updated.
  template <class IndexOf>
  void Compact(IndexOf&& indexOf) {
    if (items_.size() - live_ <= live_ / 2 + 16) return;
    size_t out = 0;
    for (T* item : items_) {
      if (!item) continue;
      indexOf(*item) = static_cast<uint32_t>(out);
      items_[out++] = item;
    }
    items_.resize(out);
  }

  // Slots may be null; callers skip them. Indexing stays valid while items are
  // appended during iteration (iterate by index, not by iterator).
  size_t SlotCount() const { return items_.size(); }
  T* SlotAt(size_t i) const { return items_[i]; }

 private:
  std::vector<T*> items_;
  size_t live_ = 0;  // non-null slots; Compact squeezes when holes outgrow them
};

}  // namespace vx
