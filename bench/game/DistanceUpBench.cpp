// Frames of 500 scenery pieces rising all at once, the watched object in
// range of every one (a rise long enough to last the whole measurement):
// DistanceUp (one tween each, its distance check latched) against the rise
// worked out by hand every frame.
#include "ReferenceRise.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/Animations/DistanceUp.h"
#include "game/Basic/MainLine.h"

#include <benchmark/benchmark.h>

namespace {

template <class Rise>
void BM_RiseFrame(benchmark::State& state) {
  vx::World world;
  vx::Tweens& tweens = world.AddSubsystem<vx::Tweens>();
  vx::SceneObject* lineObject = world.CreateObject("Line");
  auto* line = lineObject->AddComponent<VornexTemplate::Basic::MainLine>();
  line->SetEnabled(false);  // stands still, but its run is under way
  line->start = true;
  for (int64_t i = 0; i < state.range(0); ++i) {
    vx::SceneObject* piece = world.CreateObject("Piece");
    piece->GetTransform().SetPosition({static_cast<float>(i % 25) - 12.0f, 0, static_cast<float>(i / 25) - 10.0f});
    auto* rise = piece->AddComponent<Rise>();
    rise->CheckObject = lineObject;
    rise->CheckDistance = 1000;
    rise->Time = 1e6f;
  }
  world.Frame(1.0f / 60);  // every rise started
  for (auto _ : state) world.Frame(1.0f / 60);
  state.counters["tweens"] = static_cast<double>(tweens.RunningCount());
}
BENCHMARK_TEMPLATE(BM_RiseFrame, VornexTemplate::Animations::DistanceUp)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_RiseFrame, VornexTemplate::Animations::test::ReferenceRise)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
