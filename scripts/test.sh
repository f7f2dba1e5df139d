#!/usr/bin/env bash
# Builds everything and runs every test: the formatting check, the tests with warnings as
# errors, the page built by em++ with its tests, the Debian package and what it installs, the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded run of each
# fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
export QT_QPA_PLATFORM=offscreen

echo "== formatting"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== build and tests"
cmake -S . -B build/ci -G Ninja -DPUSHTALLY_WERROR=ON >/dev/null
cmake --build build/ci
ctest --test-dir build/ci --output-on-failure --timeout 600

echo "== the page: its WebAssembly build and its tests"
# em++ runs JavaScript steps of its own that need the acorn parser Debian installs with it.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUSHTALLY_WERROR=ON \
    >/dev/null
cmake --build build/web
ctest --test-dir build/web --output-on-failure --timeout 600

echo "== Debian package"
scripts/check_package.sh

echo "== build and tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPUSHTALLY_WERROR=ON \
      -DPUSHTALLY_SANITIZE=ON -DPUSHTALLY_BENCH=OFF >/dev/null
cmake --build build/asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure --timeout 1200

if [[ -x scripts/fuzz.sh ]]; then
    echo "== fuzzing (bounded)"
    scripts/fuzz.sh
fi
echo "All tests passed."
