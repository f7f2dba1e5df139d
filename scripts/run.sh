#!/usr/bin/env bash
# Builds Pushtally and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DPUSHTALLY_BENCH=OFF -DPUSHTALLY_TESTS=OFF >/dev/null
cmake --build build/release --target pushtally
exec build/release/window/pushtally "$@"
