// Cost of the look-ups game code makes every frame, at a small and a large scene.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

class Marker : public vx::Component {
  VX_COMPONENT(Marker)
};
VX_DEFINE_COMPONENT(Marker)
void Marker::Describe(vx::TypeBuilder<Marker>&) {}

class Filler : public vx::Component {
  VX_COMPONENT(Filler)
};
VX_DEFINE_COMPONENT(Filler)
void Filler::Describe(vx::TypeBuilder<Filler>&) {}

// N objects, each with a Filler; a few tagged "LineTail"; one Marker created last.
struct Scene {
  explicit Scene(int64_t objects) {
    for (int64_t i = 0; i < objects; ++i) {
      vx::SceneObject* o = world.CreateObject("piece");
      o->AddComponent<Filler>();
      if (i % (objects / 8) == 0) o->SetTag("LineTail");
    }
    world.CreateObject("line")->AddComponent<Marker>();
  }
  vx::World world;
};

void BM_TagLookup(benchmark::State& state) {
  Scene scene(state.range(0));
  for (auto _ : state) {
    vx::ObjectView tails = scene.world.ObjectsWithTag("LineTail");
    benchmark::DoNotOptimize(tails.FromEnd(1));
  }
}
BENCHMARK(BM_TagLookup)->Arg(100)->Arg(50000);

void BM_TypeLookup(benchmark::State& state) {
  Scene scene(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(scene.world.FindFirst<Marker>());
}
BENCHMARK(BM_TypeLookup)->Arg(100)->Arg(50000);

void BM_FrameOfIdleScene(benchmark::State& state) {
  Scene scene(state.range(0));
  for (auto _ : state) scene.world.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameOfIdleScene)->Arg(100)->Arg(50000);

}  // namespace
