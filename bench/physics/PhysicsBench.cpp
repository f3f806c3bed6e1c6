// One fixed step with one moving body over a course of static boxes: the cost
// must follow what is near the body, not how many boxes the course holds.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kCourseWidth = 10;  // boxes across; the course runs along +x

// A floor strip of `boxes` unit boxes, kCourseWidth wide, and a line box resting on it.
vx::SceneObject* BuildCourse(vx::World& world, int boxes) {
  vx::World::BuildScope scope(world);
  for (int i = 0; i < boxes; ++i) {
    vx::SceneObject* tile = world.CreateObject("tile");
    tile->GetTransform().SetPosition(
        vx::Vec3(static_cast<float>(i / kCourseWidth), 0.0f, static_cast<float>(i % kCourseWidth)));
    tile->AddComponent<vx::BoxCollider>();
  }
  vx::SceneObject* line = world.CreateObject("line");
  line->GetTransform().SetPosition(vx::Vec3(20.0f, 1.0f, 4.0f));
  line->AddComponent<vx::BoxCollider>();
  line->AddComponent<vx::Rigidbody>()->FreezeRotation = true;
  return line;
}

// The line goes back and forth over the same 20 units, moved by translation as
// the game moves it, so every box count sees the same neighbourhood.
void BM_StepOneBodyAmongStaticBoxes(benchmark::State& state) {
  vx::World world;
  vx::Physics& physics = world.AddSubsystem<vx::Physics>();
  vx::SceneObject* line = BuildCourse(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < 60; ++i) physics.Step();
  float direction = 1.0f;
  for (auto _ : state) {
    vx::Transform& t = line->GetTransform();
    if (t.Position().x > 40.0f) direction = -1.0f;
    if (t.Position().x < 20.0f) direction = 1.0f;
    t.TranslateWorld(vx::Vec3(direction * 12.0f * physics.FixedStep(), 0.0f, 0.0f));
    physics.Step();
  }
  state.counters["simulated_statics"] = static_cast<double>(physics.GetCounts().staticsSimulated);
  state.counters["height"] = static_cast<double>(line->GetTransform().Position().y);
}
BENCHMARK(BM_StepOneBodyAmongStaticBoxes)->Arg(1000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The line's ground probe over the same courses.
void BM_GroundProbe(benchmark::State& state) {
  vx::World world;
  vx::Physics& physics = world.AddSubsystem<vx::Physics>();
  vx::SceneObject* line = BuildCourse(world, static_cast<int>(state.range(0)));
  physics.Step();
  const vx::Vec3 origin = line->GetTransform().Position();
  for (auto _ : state) benchmark::DoNotOptimize(physics.Raycast(origin, vx::kDown, 0.6f));
}
BENCHMARK(BM_GroundProbe)->Arg(1000)->Arg(50000);

}  // namespace
