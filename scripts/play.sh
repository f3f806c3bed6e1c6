#!/usr/bin/env bash
# Builds Vornex and its course builder (the programs the README names) and plays it: in a window when a display is available,
# otherwise the first level of the build list headless in autoplay, printing
# the run's report on standard output
# and a one-line summary of the run on standard error.
#   scripts/play.sh [vornex arguments]   (scripts/play.sh --help lists them)
# Builds in build-test/ with the same build type and flags as scripts/test.sh,
# so playing and testing share one compile. Build output goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
# Keep these in step with scripts/test.sh: a difference would configure the tree anew.
cmake -S . -B build-test -G Ninja -DVX_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DVX_BUILD_BENCH=ON >/dev/null
cmake --build build-test -j "$(nproc)" --target vornex vornex-course >&2
exec build-test/app/vornex "$@"
