// One fixed step with one moving body over a course of static boxes: the cost
// must follow what is near the body, not how many boxes the course holds.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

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

// The same step while 500 statics of the course (scenery beside the path, as
// animated scenery would be) move every frame: each move is reported and the
// piece refiled before the step, so the cost is what moves, not what the course holds.
void BM_StepWithMovingStatics(benchmark::State& state) {
  vx::World world;
  vx::Physics& physics = world.AddSubsystem<vx::Physics>();
  vx::SceneObject* line = BuildCourse(world, static_cast<int>(state.range(0)));
  std::vector<vx::SceneObject*> moving;
  {
    vx::World::BuildScope scope(world);
    for (int i = 0; i < state.range(1); ++i) {
      vx::SceneObject* piece = world.CreateObject("scenery");
      piece->GetTransform().SetPosition(
          vx::Vec3(static_cast<float>(i % 100) * 2.0f, 0.0f, 20.0f + static_cast<float>(i / 100) * 2.0f));
      piece->AddComponent<vx::BoxCollider>();
      moving.push_back(piece);
    }
  }
  for (int i = 0; i < 60; ++i) physics.Step();
  float direction = 1.0f;
  int frame = 0;
  for (auto _ : state) {
    vx::Transform& t = line->GetTransform();
    if (t.Position().x > 40.0f) direction = -1.0f;
    if (t.Position().x < 20.0f) direction = 1.0f;
    t.TranslateWorld(vx::Vec3(direction * 12.0f * physics.FixedStep(), 0.0f, 0.0f));
    const float rise = 3.0f * std::sin(static_cast<float>(++frame) * 0.05f);
    for (vx::SceneObject* piece : moving) {
      vx::Vec3 p = piece->GetTransform().Position();
      p.y = rise;
      piece->GetTransform().SetPosition(p);
    }
    physics.Step();
  }
  state.counters["simulated_statics"] = static_cast<double>(physics.GetCounts().staticsSimulated);
  state.counters["height"] = static_cast<double>(line->GetTransform().Position().y);
}
BENCHMARK(BM_StepWithMovingStatics)->Args({1000, 500})->Args({50000, 500})->Unit(benchmark::kMicrosecond);

// A body that left the course with no floor below, falling for 10,000 steps
// (about 1,600 units/s at the end). What it searches for statics follows its
// swept box through occupied blocks only, so its last 1,000 steps cost about
// what its first 1,000 did. Counters: median step of each window, in µs.
void BM_FallingBody(benchmark::State& state) {
  constexpr int kSteps = 10000, kWindow = 1000;
  std::vector<double> first, last;
  for (auto _ : state) {
    state.PauseTiming();
    vx::World world;
    vx::Physics& physics = world.AddSubsystem<vx::Physics>();
    vx::SceneObject* line = BuildCourse(world, 1000);
    line->GetTransform().SetPosition(vx::Vec3(110.0f, 1.0f, 4.0f));  // past the course's end
    std::vector<double> micros(kSteps);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      const auto start = std::chrono::steady_clock::now();
      physics.Step();
      micros[static_cast<size_t>(i)] =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    state.PauseTiming();
    const auto median = [](std::vector<double> v) {
      std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
      return v[v.size() / 2];
    };
    first.push_back(median({micros.begin(), micros.begin() + kWindow}));
    last.push_back(median({micros.end() - kWindow, micros.end()}));
    state.counters["speed"] = static_cast<double>(-line->GetComponent<vx::Rigidbody>()->Velocity().y);
    state.ResumeTiming();
  }
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
  };
  state.counters["first_1000_us"] = mean(first);
  state.counters["last_1000_us"] = mean(last);
  state.counters["last_over_first"] = mean(last) / mean(first);
}
BENCHMARK(BM_FallingBody)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
