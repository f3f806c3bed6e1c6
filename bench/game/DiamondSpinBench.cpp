// A whole frame of a scene holding N diamonds spread along a course (each with
// its gem renderer and trigger sphere), with one body resting at the start so
// that physics steps as in a level: what the diamonds' spin costs per frame.
// Args: diamonds, physics (1) or not (0).
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/Basic/Diamond.h"

#include <benchmark/benchmark.h>

namespace {

// range(1): 1 with physics (the spinning trigger spheres are refiled as they
// turn), 0 without (the spin alone).
void BM_DiamondsFrame(benchmark::State& state) {
  vx::World world;
  if (state.range(1)) world.AddSubsystem<vx::Physics>();
  vx::SceneObject* floor = world.CreateObject("Floor");
  floor->GetTransform().SetLocalScale({4, 1, 4});
  floor->AddComponent<vx::BoxCollider>();
  vx::SceneObject* body = world.CreateObject("Body");
  body->GetTransform().SetPosition({0, 1, 0});
  body->AddComponent<vx::Rigidbody>();
  body->AddComponent<vx::BoxCollider>();
  for (int64_t i = 0; i < state.range(0); ++i) {
    vx::SceneObject* o = world.CreateObject("Diamond");
    o->GetTransform().SetPosition({static_cast<float>(i % 4), 1.5f, 10.0f + 2.0f * static_cast<float>(i / 4)});
    o->AddComponent<vx::MeshRenderer>();
    o->AddComponent<vx::SphereCollider>()->IsTrigger = true;
    o->AddComponent<VornexTemplate::Basic::Diamond>();
  }
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60);
  for (auto _ : state) world.Frame(1.0f / 60);
  state.counters["diamonds"] = static_cast<double>(world.FindAll<VornexTemplate::Basic::Diamond>().size());
}
BENCHMARK(BM_DiamondsFrame)->ArgsProduct({{10, 10000}, {1, 0}})->Unit(benchmark::kMicrosecond);

}  // namespace
