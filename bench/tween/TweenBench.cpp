// Cost of one tween step with many tweens running at once, and proof that
// stepping allocates nothing: every operator new in this program is counted.
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// At 1/60 s a step, 1e6 s takes about 60 million steps to run out.
constexpr float kLong = 1e6f;  // no tween ends while measured

struct Dial : vx::Trackable {
  float Value = 0.0f;
  vx::Color Tint;
};

// Runs the step loop and reports the time per tween step and the allocations per step.
void Measure(benchmark::State& state, vx::Tweens& tw, size_t tweens) {
  tw.Step(kFrame);  // first steps read the start values
  // Read after the first step, so allocations made while setting up tweens or starting them are
  // not charged to the loop.
  const size_t before = vx::test::AllocationCount();
  for (auto _ : state) tw.Step(kFrame);
  const size_t allocated = vx::test::AllocationCount() - before;
  // The rate flag multiplies by the iterations and divides by the elapsed time, and the invert
  // flag turns tweens per second into seconds per tween. With 10,000 tweens and 1 ms a step this
  // reads 100 ns.
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(tweens), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
}

void BM_FloatFieldTweens(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<Dial>> dials;
  vx::Tweens tw;
  for (size_t i = 0; i < n; ++i) {
    // Each Dial has its own heap block, so its address holds while the vector grows; the tweens
    // are given references to it.
    dials.push_back(std::make_unique<Dial>());
    tw.To(*dials.back(), &Dial::Value, 1.0f, kLong, vx::Ease::InOutSine);
  }
  Measure(state, tw, n);
}
BENCHMARK(BM_FloatFieldTweens)->Arg(10000);

void BM_ColorGetterSetterTweens(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<Dial>> dials;
  vx::Tweens tw;
  for (size_t i = 0; i < n; ++i) {
    dials.push_back(std::make_unique<Dial>());
    Dial* d = dials.back().get();
    // Both lambdas keep the raw pointer `d`. `dials` is declared before `tw`, so the tweens are
    // destroyed first and never outlive what they point to.
    tw.To(
        *d, [d] { return d->Tint; }, [d](const vx::Color& c) { d->Tint = c; }, vx::Color::White(), kLong,
        vx::Ease::OutBounce);
  }
  Measure(state, tw, n);
}
BENCHMARK(BM_ColorGetterSetterTweens)->Arg(10000);

void BM_LocalPositionTweens(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  // Declared before `tw` so that the tweens are destroyed before the objects they move.
  vx::World world;
  vx::Tweens tw;
  for (size_t i = 0; i < n; ++i)
    tw.MoveLocalTo(world.CreateObject("tile")->GetTransform(), {1, 2, 3}, kLong, vx::Ease::InOutSine);
  Measure(state, tw, n);
}
BENCHMARK(BM_LocalPositionTweens)->Arg(10000);

void BM_WorldRotationTweensUnderAParent(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  vx::World world;
  vx::SceneObject* parent = world.CreateObject("course");
  // Turning the parent makes world and local rotation differ: a world yaw of 350 degrees is a
  // local yaw of 305 here. Without the turn the conversion would have nothing to change.
  parent->GetTransform().SetEuler({0, 45, 0});
  vx::Tweens tw;
  for (size_t i = 0; i < n; ++i)
    tw.RotateTo(world.CreateObject("gate", parent)->GetTransform(), {0, 350, 0}, kLong, vx::Ease::InOutSine);
  Measure(state, tw, n);
}
BENCHMARK(BM_WorldRotationTweensUnderAParent)->Arg(10000);

void BM_LocalRotationTweens(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  vx::World world;
  vx::Tweens tw;
  for (size_t i = 0; i < n; ++i)
    tw.RotateLocalTo(world.CreateObject("gate")->GetTransform(), {0, 350, 0}, kLong, vx::Ease::InOutSine);
  Measure(state, tw, n);
}
BENCHMARK(BM_LocalRotationTweens)->Arg(10000);

// For scale: the Euler-to-rotation conversion every rotation step makes.
void BM_FromEulerAlone(benchmark::State& state) {
  float yaw = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vx::FromEuler({10.0f, yaw, 5.0f}));
    // A changing input keeps the compiler from computing the conversion once and reusing it.
    yaw += 0.001f;
  }
}
BENCHMARK(BM_FromEulerAlone);

void BM_Sequences(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  vx::World world;
  vx::Tweens tw;
  for (size_t i = 0; i < n; ++i) {
    vx::Transform& t = world.CreateObject("block")->GetTransform();
    // Each sequence holds two tweens and a wait, but Measure is given the number of sequences, so
    // per_tween here means time per sequence. The leading move lasts kLong, far beyond the
    // measured steps.
    vx::TweenSequence seq = tw.NewSequence();
    seq.Append(tw.MoveTo(t, {0, 5, 0}, kLong)).AppendWait(1.0f).Append(tw.ScaleTo(t, {2, 2, 2}, 1.0f));
  }
  Measure(state, tw, n);
}
BENCHMARK(BM_Sequences)->Arg(10000);

}  // namespace
