#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <vector>

namespace vx {

class Component;

// Owns the started routines and resumes those whose wait is over, once per frame.
class RoutineRunner {
 public:
  ~RoutineRunner();
  // `nextFrame` is the first frame in which a routine waiting one frame may resume.
  RoutineHandle Start(Component& owner, Routine routine, uint64_t nextFrame, double now);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  void ResumeDue(uint64_t frame, double now);
  void Clear();
  size_t Count() const { return routines_.size(); }

 private:
  struct Entry {
    uint64_t id;
    Weak<Component> owner;
    const Component* key;  // identity for stopping; never dereferenced
    Routine::Handle handle;
    uint64_t resumeFrame = 0;
    double resumeTime = 0.0;
    bool stopped = false;
  };
  // Runs the routine to its next wait; false when it finished.
  static bool Step(Entry& e, uint64_t nextFrame, double now);
  void Sweep();

  std::vector<Entry> routines_;
  uint64_t nextId_ = 1;
  int resuming_ = 0;  // > 0 while routines run: stopping then only marks
};

}  // namespace vx
