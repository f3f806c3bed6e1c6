// Small components for the code-built sample scene: they move, log and
// schedule calls, so a headless run shows the engine working end to end.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <string>

namespace vx::sample {

// Turns its object about its own y axis.
class Spinner : public Component {
  VX_COMPONENT(Spinner)
 public:
  float DegreesPerSecond = 90.0f;
  void Tick() override;
};

// Walks along its own forward axis and turns round every `TurnEvery` seconds
// (a repeating delayed call of TurnAround).
class Patrol : public Component {
  VX_COMPONENT(Patrol)
 public:
  float Speed = 2.0f;
  float TurnEvery = 1.5f;
  int Turns = 0;
  void OnStart() override;
  void Tick() override;
  void TurnAround();
};

// Logs a heartbeat line each second from a routine, and stops the patrol on
// its object after `StopAfter` seconds through a one-off delayed call.
class Heartbeat : public Component {
  VX_COMPONENT(Heartbeat)
 public:
  float StopAfter = 4.0f;
  int Beats = 0;
  void OnStart() override;
  void StopPatrol();
};

void RegisterSampleComponents();

}  // namespace vx::sample
