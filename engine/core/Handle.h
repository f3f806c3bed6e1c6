// Weak handles: small (slot, generation) pairs checked on every use, so a handle
// to a destroyed object, component or asset reads as none and is never
// dereferenced. Every handle-able thing derives from Trackable, which takes a
// slot on construction and frees it (advancing the generation) on destruction.
#pragma once

#include "engine/core/Assert.h"

#include <cstdint>
#include <type_traits>

namespace vx {

class Trackable;

namespace detail {
struct Slot {
  Trackable* target = nullptr;  // none when the slot is free
  uint32_t generation = 1;      // advanced each time the slot is freed
  uint32_t nextFree = 0;        // free-list link, valid only while free
};
uint32_t AcquireSlot(Trackable* target, uint32_t& generation);
void ReleaseSlot(uint32_t index);
Trackable* LookupSlot(uint32_t index, uint32_t generation);
}  // namespace detail

class Trackable {
 public:
  Trackable() { slot_ = detail::AcquireSlot(this, generation_); }
  // A copy is a new thing with its own identity.
  Trackable(const Trackable&) : Trackable() {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { detail::ReleaseSlot(slot_); }

  uint32_t HandleSlot() const { return slot_; }
  uint32_t HandleGeneration() const { return generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// A weak reference to a Trackable of type T (or derived). Reads as none once the
// target is destroyed. Cheap to copy; compares by identity.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "none"
  Weak(T* target) {        // NOLINT(google-explicit-constructor)
    if (target) {
      slot_ = target->HandleSlot();
      generation_ = target->HandleGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Weak(const Weak<U>& other) : Weak(other.Get()) {}  // NOLINT(google-explicit-constructor)

  T* Get() const {
    if (generation_ == 0) return nullptr;
    // Every Trackable reached through a Weak<T> was stored from a T*.
    return static_cast<T*>(detail::LookupSlot(slot_, generation_));
  }
  // Only for a handle known to be live (checked in debug and sanitizer builds);
  // one that may be none is read through Get().
  T* operator->() const {
    T* target = Get();
    VX_ASSERT(target != nullptr);
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Weak(); }

  friend bool operator==(const Weak& a, const Weak& b) { return a.slot_ == b.slot_ && a.generation_ == b.generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 means none; live slots start at 1
};

}  // namespace vx
