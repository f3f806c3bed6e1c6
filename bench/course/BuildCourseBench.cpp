// How long the course builder takes to make a level from a 3-minute song
// (content/songs/neon-steps.ogg, 180.5 s): decoding and analysis, the plan,
// and the scene text, as `vornex-course SONG > level.json` does them.
#include "CourseBuilder.h"
#include "SongAnalysis.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path Song() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return std::filesystem::path(source ? source : VX_DEFAULT_SOURCE_DIR) / "content/songs/neon-steps.ogg";
}

void BM_BuildLevelFromThreeMinuteSong(benchmark::State& state) {
  const auto song = Song();
  for (auto _ : state) {
    const vx::course::SongAnalysis analysis = vx::course::AnalyseSong(song);
    vx::course::CourseOptions options;
    options.clip = "songs/neon-steps.ogg";
    const vx::course::CoursePlan plan = vx::course::PlanCourse(analysis, options);
    benchmark::DoNotOptimize(vx::course::SceneText(vx::course::LevelScene(plan, options)));
  }
}
BENCHMARK(BM_BuildLevelFromThreeMinuteSong)->Unit(benchmark::kMillisecond);

void BM_AnalyseThreeMinuteSong(benchmark::State& state) {
  const auto song = Song();
  for (auto _ : state) benchmark::DoNotOptimize(vx::course::AnalyseSong(song));
}
BENCHMARK(BM_AnalyseThreeMinuteSong)->Unit(benchmark::kMillisecond);

}  // namespace
