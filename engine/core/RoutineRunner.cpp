/*
 * Runs coroutines from wait to wait and destroys their frames when they finish or are stopped.
 * Start steps a new routine to its first wait before storing it, and ResumeDue steps the stored
 * ones that are due. Both go through Step, which turns the wait left in the promise into a due
 * frame and time. While a routine is running, stopping only marks entries; Sweep frees the marked
 * ones later.
 */
#include "engine/core/RoutineRunner.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <exception>

namespace vx {

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    LogError("routine stopped by an exception: {}", e.what());
  } catch (...) {
    LogError("routine stopped by an unknown exception");
  }
}

RoutineRunner::~RoutineRunner() { Clear(); }

bool RoutineRunner::Step(Entry& e, uint64_t nextFrame, double now) {
  auto& promise = e.handle.promise();
  promise.wait = Routine::promise_type::Wait::None;
  e.handle.resume();
  if (e.handle.done()) return false;
  e.resumeFrame = nextFrame;
  // A wait of 0.5 s begun at time 2.0 is due at 2.5. A one-frame wait is due at once by the clock,
  // so only resumeFrame holds it back.
  e.resumeTime = promise.wait == Routine::promise_type::Wait::Seconds ? now + promise.seconds : now;
  return true;
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine, uint64_t nextFrame, double now) {
  Entry e{nextId_++, Weak<Component>(&owner), &owner, routine.Release()};
  // A Routine that was moved from holds no coroutine; the caller gets id 0, which names none.
  if (!e.handle) return {};
  const uint64_t id = e.id;
  ++resuming_;
  const bool running = Step(e, nextFrame, now);
  --resuming_;
  if (!running) {
    e.handle.destroy();
    return {};
  }
  routines_.push_back(e);
  return {id};
}

void RoutineRunner::Stop(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e.id == handle.id) e.stopped = true;
  if (!resuming_) Sweep();
}

void RoutineRunner::StopAll(const Component& owner) {
  for (auto& e : routines_)
    if (e.key == &owner) e.stopped = true;
  if (!resuming_) Sweep();
}

void RoutineRunner::ResumeDue(uint64_t frame, double now) {
  ++resuming_;
  // Routines started while this runs already ran to their first wait.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = routines_[i];
    if (e.stopped) continue;
    if (!e.owner.Get()) {
      e.stopped = true;
      continue;
    }
    if (frame < e.resumeFrame || now + 1e-9 < e.resumeTime) continue;
    // Copy: resuming may start routines and grow the vector.
    Entry current = e;
    const bool running = Step(current, frame + 1, now);
    // Fetched again because the resume may have reallocated the vector. The index still fits,
    // since stops only mark entries while resuming_ is above zero.
    Entry& after = routines_[i];
    after.resumeFrame = current.resumeFrame;
    after.resumeTime = current.resumeTime;
    if (!running) after.stopped = true;
  }
  --resuming_;
  Sweep();
}

void RoutineRunner::Sweep() {
  std::erase_if(routines_, [](Entry& e) {
    if (!e.stopped) return false;
    e.handle.destroy();
    return true;
  });
}

void RoutineRunner::Clear() {
  for (auto& e : routines_) e.handle.destroy();
  routines_.clear();
}

}  // namespace vx
