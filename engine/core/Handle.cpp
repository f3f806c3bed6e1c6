#include "engine/core/Handle.h"

#include "engine/core/Assert.h"

#include <vector>

namespace vx::detail {

namespace {
// One table for the whole process: handles are only ever used on the engine thread.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
  uint32_t freeHead = 0;            // 0 means no free slot
};
SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

uint32_t AcquireSlot(Trackable* target, uint32_t& generation) {
  SlotTable& t = Table();
  uint32_t index;
  if (t.freeHead != 0) {
    index = t.freeHead;
    t.freeHead = t.slots[index].nextFree;
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  Slot& s = t.slots[index];
  s.target = target;
  generation = s.generation;
  return index;
}

void ReleaseSlot(uint32_t index) {
  SlotTable& t = Table();
  // Only a live Trackable frees its slot, once.
  VX_ASSERT(index != 0 && index < t.slots.size() && t.slots[index].target != nullptr);
  Slot& s = t.slots[index];
  s.target = nullptr;
  if (++s.generation == 0) s.generation = 1;
  s.nextFree = t.freeHead;
  t.freeHead = index;
}

Trackable* LookupSlot(uint32_t index, uint32_t generation) {
  const SlotTable& t = Table();
  // Slots are never given back to the table, so a handle's slot is always in it.
  VX_ASSERT(index < t.slots.size());
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.target : nullptr;
}

}  // namespace vx::detail
