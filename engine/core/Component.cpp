/*
 * Carries out a component's requests by passing them to the world of its object: going live or
 * dormant, delayed calls and routines. Apart from IsActiveAndEnabled, the methods here need an
 * owning object; only SetEnabled checks for one.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace vx {

Transform& Component::GetTransform() const { return object_->GetTransform(); }

World& Component::GetWorld() const { return object_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner, or on a dormant or template object, only the flag changes.
  if (!object_ || object_->dormant_ || object_->IsTemplate()) return;
  World& world = object_->GetWorld();
  // A component not yet created is left alone, since OnEnable must not run before OnCreate.
  if (enabled && created_ && object_->ActiveInHierarchy() && !destroying_)
    world.GoLive(*this);
  else if (!enabled)
    world.GoDormant(*this);
}

bool Component::IsActiveAndEnabled() const { return live_ && !destroying_; }

void Component::Invoke(std::string_view operation, double delay) {
  World& world = GetWorld();
  // The negative interval marks a call that does not repeat.
  world.Calls().Schedule(*this, operation, world.Time().time, delay, -1.0);
}

void Component::InvokeRepeating(std::string_view operation, double firstDelay, double interval) {
  World& world = GetWorld();
  world.Calls().Schedule(*this, operation, world.Time().time, firstDelay, interval);
}

void Component::CancelInvoke() { GetWorld().Calls().Cancel(*this); }

void Component::CancelInvoke(std::string_view operation) { GetWorld().Calls().Cancel(*this, operation); }

bool Component::IsInvoking(std::string_view operation) const {
  return GetWorld().Calls().IsScheduled(*this, operation);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  World& world = GetWorld();
  // Between frames the next frame is frameCount itself; inside a frame it is the one after.
  const uint64_t nextFrame = world.Time().frameCount + (world.InFrame() ? 1 : 0);
  // With frameCount at 10, a routine started inside a frame gets 11 as its next frame, and one
  // started between frames gets 10.
  return world.Routines().Start(*this, std::move(routine), nextFrame, world.Time().time);
}

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

}  // namespace vx
