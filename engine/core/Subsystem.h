#pragma once

namespace vx {

class World;

// An engine module that takes part in the frame loop (scene loading, input,
// physics, tweens, rendering, audio). The world calls each phase of a step on
// every subsystem in the order they were added, and Draw once per displayed
// frame, after its steps; see docs/frame.md.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame(World&) {}                        // 1. apply a finished scene load
  virtual void ReadInput(World&) {}                         // 2. input for this frame
  virtual void StepPhysics(World&, float /*deltaTime*/) {}  // 4. fixed steps and contacts
  virtual void StepTweens(World&, float /*deltaTime*/) {}   // 7. tweens advance
  virtual void Present(World&) {}                           // 9. audio listener
  virtual void Draw(World&) {}                              // once per displayed frame, after its steps
};

}  // namespace vx
