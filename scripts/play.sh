#!/usr/bin/env bash
# Builds Vornex and plays it: in a window when a display is available,
# otherwise the demo headless, printing the run's report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vornex
exec build/app/vornex "$@"
