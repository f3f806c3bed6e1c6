// What the store's calls cost the frame that makes them: the per-frame read, a
// per-frame write of an unchanged value, a write that changes a value, and the
// win frame's four changed records; and how long until those four are on disk
// (the writer thread's fsync'ed commit). The store file lives in the system's
// temporary folder; what reaching the disk costs depends on that disk's fsync.
#include "engine/store/Store.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store in a fresh folder, with as many records as a menu of `levels` levels keeps.
class BenchStore {
 public:
  explicit BenchStore(int levels) {
    std::string pattern = (fs::temp_directory_path() / "vx-store-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    store_.emplace(folder_ / "store.sqlite");
    for (int level = 0; level < levels; ++level)
      for (const char* suffix : {"Percentage", "DiamondCount", "CrownCount", "_Perfect_HasCrown"})
        store_->SetInt(std::to_string(level) + suffix, level % 100);
  }
  ~BenchStore() {
    store_.reset();
    fs::remove_all(folder_);
  }
  vx::Store& operator*() { return *store_; }

 private:
  fs::path folder_;
  std::optional<vx::Store> store_;
};

void BM_GetInt(benchmark::State& state) {
  BenchStore store(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("7Percentage"));
}
BENCHMARK(BM_GetInt)->Arg(10)->Arg(100);

void BM_SetIntUnchanged(benchmark::State& state) {
  BenchStore store(static_cast<int>(state.range(0)));
  (*store).SetInt("7Percentage", 40);
  for (auto _ : state) (*store).SetInt("7Percentage", 40);
}
BENCHMARK(BM_SetIntUnchanged)->Arg(10)->Arg(100);

void BM_SetIntChanged(benchmark::State& state) {
  BenchStore store(10);
  int value = 0;
  for (auto _ : state) (*store).SetInt("7Percentage", ++value);
}
BENCHMARK(BM_SetIntChanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A won level raises all four of its records in one frame.
void WinFrame(vx::Store& store, int value) {
  for (const char* key : {"7Percentage", "7DiamondCount", "7CrownCount", "7_Perfect_HasCrown"})
    store.SetInt(key, value);
}

void BM_WinFrame(benchmark::State& state) {
  BenchStore store(10);
  int value = 0;
  for (auto _ : state) {
    WinFrame(*store, ++value);
    state.PauseTiming();
    (*store).Flush();  // the next frame's writes start from an idle writer
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WinFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WinFrameOnDisk(benchmark::State& state) {
  BenchStore store(10);
  int value = 0;
  for (auto _ : state) {
    WinFrame(*store, ++value);
    (*store).Flush();
  }
}
BENCHMARK(BM_WinFrameOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
