// Reading a build list of many entries, as a hostile or generated content
// folder can hold: each entry is resolved inside the content folder.
#include "engine/scene/BuildList.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

void BM_ReadBuildList(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path content = fs::temp_directory_path() / fmt::format("vx-bench-build-list-{}", ::getpid());
  fs::create_directories(content / "scenes");
  std::string text = R"({"scenes": [)";
  for (int i = 0; i < state.range(0); ++i) text += fmt::format(R"({}"scenes/level{}.json")", i ? ", " : "", i);
  text += "]}";
  for (auto _ : state) benchmark::DoNotOptimize(vx::BuildList::FromText(content, text, "build.json").Count());
  fs::remove_all(content);
}
BENCHMARK(BM_ReadBuildList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
