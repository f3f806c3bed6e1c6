#!/usr/bin/env bash
# Builds Vornex and runs every test. Installs missing Debian packages first.
# scripts/play.sh builds in build-test/ too, with the same flags: keep them in step.
#   scripts/test.sh              optimised build in build-test/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

# Test builds carry no full debug information: it costs a third of the build
# time and the tests do not need it. The sanitizer build keeps line tables so
# its reports point at source lines.
sanitize=OFF
dir=build-test
flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DVX_BUILD_BENCH=ON)
for arg in "$@"; do
  case "$arg" in
    --sanitize)
      sanitize=ON
      dir=build-asan
      flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DVX_BUILD_BENCH=OFF)
      # LeakSanitizer's exit-time scan crashes while another thread winds down
      # (seen on 2 cores). Keep Mesa to the calling thread: no llvmpipe render
      # threads, and no shader-cache writer, which a cold cache starts and
      # Mesa's own exit handler stops just before the scan.
      export LP_NUM_THREADS=0
      export MESA_SHADER_CACHE_DISABLE=true
      ;;
    *) echo "unknown option: $arg (expected --sanitize)" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja -DVX_SANITIZE="$sanitize" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
# intercept_tls_get_addr=0: the sanitizer runtime of GCC up to 13 and LLVM up to
# 16 mistakes a dynamic TLS block that happens to start 16 bytes into a page
# for one with a pre-2.25 glibc header, and its exit-time leak scan then
# crashes on the nonsense range it read (google/sanitizers#1322; fixed in
# LLVM 17 and GCC 14). Where a block lands depends on earlier allocations, so
# it failed every time on some machines and never on others. Leak checking
# stays on; without the interceptor, memory reachable only from dynamic TLS
# would be reported, not missed. Drop the option once the toolchain has the fix
# (tests/sanitizer checks both halves).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
