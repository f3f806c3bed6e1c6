/*
 * Components that move their object by frame time and act later through delayed calls or a
 * routine. Patrol walks and turns round on a repeating call until a Heartbeat on the same object
 * cancels that call and disables it. Spinner works alone.
 */
#include "app/sample/SampleComponents.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace vx::sample {

VX_DEFINE_COMPONENT(Spinner)
void Spinner::Describe(TypeBuilder<Spinner>& t) { t.Field("DegreesPerSecond", &Spinner::DegreesPerSecond); }

// A 1/60 s frame at 90 degrees per second turns the object 1.5 degrees.
void Spinner::Tick() { GetTransform().Rotate({0.0f, DegreesPerSecond * GetWorld().Time().deltaTime, 0.0f}); }

VX_DEFINE_COMPONENT(Patrol)
void Patrol::Describe(TypeBuilder<Patrol>& t) {
  t.Field("Speed", &Patrol::Speed).Field("TurnEvery", &Patrol::TurnEvery).Field("Turns", &Patrol::Turns);
  t.Operation("TurnAround", &Patrol::TurnAround);
}

// TurnEvery is read once, here, so it must be set before the start.
void Patrol::OnStart() { InvokeRepeating("TurnAround", TurnEvery, TurnEvery); }

void Patrol::Tick() { GetTransform().Translate({0.0f, 0.0f, Speed * GetWorld().Time().deltaTime}); }

void Patrol::TurnAround() {
  GetTransform().Rotate({0.0f, 180.0f, 0.0f});
  ++Turns;
}

VX_DEFINE_COMPONENT(Heartbeat)
void Heartbeat::Describe(TypeBuilder<Heartbeat>& t) {
  t.Field("StopAfter", &Heartbeat::StopAfter).Field("Beats", &Heartbeat::Beats);
  t.Operation("StopPatrol", &Heartbeat::StopPatrol);
}

void Heartbeat::OnStart() {
  Invoke("StopPatrol", StopAfter);
  // The closure is a temporary, gone after this statement while the routine runs on, so the
  // component comes in as a parameter and not as a capture.
  StartRoutine([](Heartbeat& self) -> Routine {
    for (;;) {
      co_await WaitSeconds{1.0};
      ++self.Beats;
      fmt::print("[{:6.3f}s] {} beat {}\n", self.GetWorld().Time().time, self.Object().Name(), self.Beats);
    }
  }(*this));
}

void Heartbeat::StopPatrol() {
  if (auto* patrol = GetComponent<Patrol>()) {
    // Ends the repeating turns as well as the walking, so Turns stays at the number printed below.
    patrol->CancelInvoke();
    patrol->SetEnabled(false);
    fmt::print("[{:6.3f}s] {} stops after {} turns\n", GetWorld().Time().time, Object().Name(), patrol->Turns);
  }
}

void RegisterSampleComponents() {
  ComponentType::Register(Spinner::StaticType());
  ComponentType::Register(Patrol::StaticType());
  ComponentType::Register(Heartbeat::StaticType());
}

}  // namespace vx::sample
