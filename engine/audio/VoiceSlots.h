#pragma once

#include "engine/audio/AudioBackend.h"

#include <optional>
#include <vector>

namespace vx {

// The voice table a backend keeps: VoiceId is the slot index + 1 (0 is none),
// freed slots are reused.
template <class Voice>
class VoiceSlots {
 public:
  VoiceId Add(Voice voice) {
    VoiceId id;
    if (!free_.empty()) {
      id = free_.back();
      free_.pop_back();
    } else {
      slots_.emplace_back();
      id = static_cast<VoiceId>(slots_.size());
    }
    slots_[id - 1] = std::move(voice);
    return id;
  }
  Voice* Find(VoiceId id) {
    if (id == 0 || id > slots_.size() || !slots_[id - 1]) return nullptr;
    return &*slots_[id - 1];
  }
  void Remove(VoiceId id) {
    if (!Find(id)) return;
    slots_[id - 1].reset();
    free_.push_back(id);
  }
  template <class F>
  void ForEach(F&& f) {
    for (auto& slot : slots_)
      if (slot) f(*slot);
  }

 private:
  std::vector<std::optional<Voice>> slots_;
  std::vector<VoiceId> free_;
};

}  // namespace vx
