// Many colliders heaped at one point, as a hostile or broken level file can
// put them: a step must stay near linear in their number, whatever Bullet's
// own pairs cost. Each benchmark is one step after the heap has settled for a
// few steps (the first steps create Bullet's pairs).
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSettleSteps = 3;

// `count` static unit boxes centred at the origin and one dynamic box resting in them.
void BM_StepOneBodyInStaticHeap(benchmark::State& state) {
  vx::World world;
  vx::Physics& physics = world.AddSubsystem<vx::Physics>();
  {
    vx::World::BuildScope scope(world);
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("heap")->AddComponent<vx::BoxCollider>();
    vx::SceneObject* body = world.CreateObject("body");
    body->GetTransform().SetPosition(vx::Vec3(0.0f, 0.9f, 0.0f));
    body->AddComponent<vx::BoxCollider>();
    body->AddComponent<vx::Rigidbody>()->FreezeRotation = true;
  }
  for (int i = 0; i < kSettleSteps; ++i) physics.Step();
  for (auto _ : state) physics.Step();
  state.counters["simulated_statics"] = static_cast<double>(physics.GetCounts().staticsSimulated);
}
BENCHMARK(BM_StepOneBodyInStaticHeap)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// `count` dynamic unit boxes all at one point on a floor tile.
void BuildBodyHeap(vx::World& world, int64_t count) {
  vx::World::BuildScope scope(world);
  vx::SceneObject* floor = world.CreateObject("floor");
  floor->GetTransform().SetPosition(vx::Vec3(0.0f, -1.0f, 0.0f));
  floor->AddComponent<vx::BoxCollider>()->Size = vx::Vec3(4.0f, 1.0f, 4.0f);
  for (int64_t i = 0; i < count; ++i) {
    vx::SceneObject* body = world.CreateObject("body");
    body->AddComponent<vx::BoxCollider>();
    body->AddComponent<vx::Rigidbody>();
  }
}

void BM_StepBodyHeap(benchmark::State& state) {
  vx::World world;
  vx::Physics& physics = world.AddSubsystem<vx::Physics>();
  BuildBodyHeap(world, state.range(0));
  for (int i = 0; i < kSettleSteps; ++i) physics.Step();
  for (auto _ : state) physics.Step();
}
BENCHMARK(BM_StepBodyHeap)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same heap built, settled and removed: what loading and leaving such a level costs.
void BM_BuildSettleAndRemoveBodyHeap(benchmark::State& state) {
  for (auto _ : state) {
    vx::World world;
    vx::Physics& physics = world.AddSubsystem<vx::Physics>();
    BuildBodyHeap(world, state.range(0));
    for (int i = 0; i < kSettleSteps; ++i) physics.Step();
  }
}
BENCHMARK(BM_BuildSettleAndRemoveBodyHeap)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
