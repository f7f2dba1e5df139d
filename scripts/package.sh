#!/usr/bin/env bash
# Builds the Release build of Pushtally and the Debian package from it, with the run-time
# dependencies that dpkg-shlibdeps derives, and prints the package's path as its last line.
# Install it with: sudo apt install ./build/package/pushtally_*.deb
#
# Settings, from the environment:
#   PUSHTALLY_PACKAGE_BUILD  build folder, kept between runs (build/package)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package
build=${PUSHTALLY_PACKAGE_BUILD:-build/package}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DPUSHTALLY_TESTS=OFF -DPUSHTALLY_BENCH=OFF -DPUSHTALLY_FUZZ=OFF >/dev/null
cmake --build "$build"
# A package left by an earlier version must not be taken for this one.
rm -f "$build"/pushtally_*.deb
(cd "$build" && cpack -G DEB)

packages=("$build"/pushtally_*.deb)
if [[ ${#packages[@]} -ne 1 || ! -f ${packages[0]} ]]; then
    echo "error: expected one package in $build, found: ${packages[*]}" >&2
    exit 1
fi
realpath "${packages[0]}"
