// The store opened on a copy of a mutated file: judged, read, moved aside or
// left alone, then written once and closed. Whatever the bytes, the store
// answers with records (possibly none) and keeps working in memory.
#include "FuzzFolder.h"

#include "engine/core/Log.h"
#include "engine/store/Store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = vx::fuzz::ScratchFolder() / "store";
  std::error_code ignored;
  fs::remove_all(folder, ignored);  // the last run's file, its companions and anything moved aside
  fs::create_directories(folder);
  const fs::path file = folder / "store.sqlite";
  vx::fuzz::WriteFile(file, data, size);
  vx::ErrorCapture errors;
  {
    vx::Store store(file);
    (void)store.All();
    store.SetInt("7Percentage", 40);
    if (store.GetInt("7Percentage") != 40) std::abort();
  }
  {
    // What the session left must open again.
    vx::Store again(file);
    (void)again.All();
  }
  return 0;
}
