#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (clang 14, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a fixed time on
# its seed corpus. A crash, a leak, a sanitizer report or a hang stops the run
# with a failure and leaves the input in build-fuzz/crashes/. docs/fuzzing.md
# says how to run them for hours.
#   scripts/fuzz.sh                       every harness, 15 s each
#   scripts/fuzz.sh --seconds N [NAME...]  N seconds each; NAME is scene, level, input, gltf or store
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=15
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    scene|level|input|gltf|store) names+=("$1"); shift ;;
    *) echo "unknown argument: $1 (expected --seconds N or scene, level, input, gltf, store)" >&2; exit 2 ;;
  esac
done
[ ${#names[@]} -eq 0 ] && names=(scene level input gltf store)

bash scripts/install-deps.sh
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DVX_SANITIZE=ON -DVX_FUZZ=ON -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF >/dev/null
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"

# Seeds: the harness's own (fuzz/seeds/NAME) and the real files of content/ and the tests.
seeds_of() {
  case "$1" in
    scene | level) echo content/scenes ;;
    input) echo content/scripts; echo tests/e2e/demo.input.json; echo content/build.json ;;
    gltf) find content -name '*.gltf' -o -name '*.glb' ;;
    store) ;;
  esac
}

# intercept_tls_get_addr=0 for the same runtime fault as in scripts/test.sh (see there).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$dir/crashes"
for n in "${names[@]}"; do
  seed="$dir/seeds/$n"
  corpus="$dir/corpus/$n"
  rm -rf "$seed"
  mkdir -p "$seed" "$corpus"
  cp fuzz/seeds/"$n"/* "$seed"/
  for s in $(seeds_of "$n"); do
    if [ -d "$s" ]; then cp "$s"/* "$seed"/; else cp "$s" "$seed"/; fi
  done
  echo "fuzz_$n: ${seconds} s on $(ls "$seed" | wc -l) seeds and $(ls "$corpus" | wc -l) inputs found before"
  # The corpus folder gathers what the run finds (and is kept between runs);
  # the seeds are read only.
  if ! "$dir/fuzz/fuzz_$n" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict=fuzz/json.dict -print_final_stats=1 -artifact_prefix="$dir/crashes/$n-" "$corpus" "$seed" \
    >"$dir/fuzz_$n.log" 2>&1; then
    tail -n 60 "$dir/fuzz_$n.log" >&2
    echo "fuzz_$n failed; the input is in $dir/crashes/ (reproduce: $dir/fuzz/fuzz_$n FILE)" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|cov: " "$dir/fuzz_$n.log" | tail -n 3
done
