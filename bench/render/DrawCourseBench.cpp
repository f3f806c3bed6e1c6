// Draws a course of 2,000 or 20,000 floor tiles (with walls, gems and the line:
// 3,100 or 31,000 pieces) at 1280x720
// with the camera following the line, as a game frame would: culling, shadow
// map, instanced batches. Counters give draw calls and instances per frame;
// "real" time includes Mesa's rasterisation (glFinish), CPU time is this
// thread's cost of preparing and submitting the frame.
#include "CourseScene.h"

#include "engine/render/GlContext.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace vx::bench {
namespace {

void BM_DrawCourse(benchmark::State& state) {
  auto context = GlContext::CreateOffscreen();
  if (!context) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  World world;
  world.AddSubsystem<QualitySettings>().SetLevel(static_cast<int>(state.range(0)));
  const int tiles = static_cast<int>(state.range(1));
  CourseScene course(world, tiles, 400);
  Renderer renderer;
  int tile = 0;
  for (auto _ : state) {
    course.FrameTile(tile);
    tile = (tile + 7) % tiles;  // walk the whole course
    renderer.Render(world, 1280, 720);
    glFinish();
  }
  const RenderStats& s = renderer.Stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances_drawn"] = static_cast<double>(s.instancesDrawn);
  state.counters["culled"] = static_cast<double>(s.culled);
  state.counters["quality"] = static_cast<double>(state.range(0));
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_DrawCourse)
    ->ArgNames({"quality", "tiles"})
    ->Args({0, 2000})
    ->Args({0, 20000})
    ->Args({3, 2000})
    ->Args({3, 20000})
    ->Args({5, 20000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace vx::bench
