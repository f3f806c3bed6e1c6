#pragma once

namespace vx {

class World;

// An engine module that takes part in the frame loop (scene loading, input,
// physics, tweens, rendering, audio). The world calls each phase on every
// subsystem in the order they were added; see docs/frame.md.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame(World&) {}                        // 1. apply a finished scene load
  virtual void ReadInput(World&) {}                         // 2. input for this frame
  virtual void StepPhysics(World&, float /*deltaTime*/) {}  // 4. fixed steps and contacts
  virtual void StepTweens(World&, float /*deltaTime*/) {}   // 7. tweens advance
  virtual void Present(World&) {}                           // 9. render, audio listener
};

}  // namespace vx
