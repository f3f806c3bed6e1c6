// One running frame of the line (physics step, its tick, the tween and
// routine phases) with a short and a very long drawn line behind it.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/MainLine.h"

#include <benchmark/benchmark.h>

namespace {

using VornexTemplate::Basic::MainLine;

void BM_LineFrame(benchmark::State& state) {
  vx::World world;
  auto source = std::make_unique<vx::ScriptedInput>();
  // The tap falls inside the ten untimed frames below, so the line is already running when
  // measuring begins.
  source->Tap(vx::ScriptedInput::AtFrame(2));
  world.AddSubsystem<vx::Input>().SetSource(std::move(source));
  world.AddSubsystem<vx::Physics>();
  world.AddSubsystem<vx::Tweens>();
  world.AddSubsystem<vx::Audio>();

  vx::SceneObject* floor = world.CreateObject("Floor");
  // The timed frames cover 50 simulated seconds (3000 / 60), so the floor is made very long to
  // stay under the line.
  floor->GetTransform().SetLocalScale({100000, 1, 4});
  floor->AddComponent<vx::BoxCollider>();
  vx::SceneObject* tail = world.CreateTemplate("Tail");
  tail->SetTag("LineTail");
  // The drawn line so far: pieces laid behind the start.
  for (int64_t i = 0; i < state.range(0); ++i) {
    // Pieces sit one unit apart along -x, the first at x = -1 and the hundredth at x = -100, clear
    // of the line's start at x = 0.
    vx::SceneObject* piece = world.Copy(*tail, {-static_cast<float>(i) - 1.0f, 1, 0}, vx::FromEuler({0, 90, 0}));
    piece->GetTransform().SetLocalScale({1, 1, 1});
  }
  MainLine* line;
  {
    vx::World::BuildScope build(world);
    vx::SceneObject* o = world.CreateObject("Line");
    o->GetTransform().SetPosition({0, 1, 0});
    line = o->AddComponent<MainLine>();
    line->mainObjects.Tail = tail;
    o->AddComponent<vx::AudioSource>();
    o->AddComponent<vx::Rigidbody>()->FreezeRotation = true;
    o->AddComponent<vx::BoxCollider>();
  }
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);
  // Without this check a missed tap would go unnoticed and the benchmark would time a line
  // standing still.
  if (!line->start) state.SkipWithError("the line did not start");
  for (auto _ : state) world.Frame(1.0f / 60);
  state.counters["pieces"] = static_cast<double>(world.ObjectsWithTag("LineTail").Count());
}
// The fixed iteration count makes both sizes run the same frames, so that they differ only in the
// pieces laid beforehand.
BENCHMARK(BM_LineFrame)->Arg(100)->Arg(20000)->Iterations(3000);

}  // namespace
