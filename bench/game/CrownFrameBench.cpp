// A crown's every-frame step (line look-up, spin, the body-piece view) with a
// short and a very long drawn line in the scene: it must not grow with the line.
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/Crown.h"
#include "game/Basic/CrownIcon.h"
#include "game/Basic/MainLine.h"

#include <benchmark/benchmark.h>

namespace {

using VornexTemplate::Basic::Crown;
using VornexTemplate::Basic::CrownIcon;
using VornexTemplate::Basic::MainLine;

void BM_CrownTick(benchmark::State& state) {
  vx::World world;
  world.AddSubsystem<vx::Tweens>();
  vx::SceneObject* tail = world.CreateTemplate("Tail");
  tail->SetTag("LineTail");
  for (int64_t i = 0; i < state.range(0); ++i) world.Copy(*tail, {-static_cast<float>(i), 1, 0}, vx::kIdentityRotation);
  world.CreateObject("Line")->AddComponent<MainLine>();
  Crown* crown;
  {
    vx::World::BuildScope build(world);
    vx::SceneObject* icon = world.CreateObject("Icon");
    icon->GetTransform().SetPosition({0, 6, 4});
    world.CreateObject("Overlay", icon)->AddComponent<vx::MeshRenderer>();
    vx::SceneObject* o = world.CreateObject("Crown");
    o->AddComponent<vx::MeshRenderer>();
    crown = o->AddComponent<Crown>();
    crown->CrownIcon = icon->AddComponent<CrownIcon>();
  }
  world.Frame(1.0f / 60);
  for (auto _ : state) {
    crown->Tick();
    benchmark::ClobberMemory();
  }
  state.counters["pieces"] = static_cast<double>(world.ObjectsWithTag("LineTail").Count());
}
BENCHMARK(BM_CrownTick)->Arg(100)->Arg(20000);

}  // namespace
