#!/usr/bin/env bash
# Installs the Debian packages that a task needs, when they are missing.
# Usage: scripts/deps.sh run|test|package|web
set -euo pipefail

run_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev libgl-dev libutfcpp-dev
              libcli11-dev nlohmann-json3-dev fonts-liberation)
# Building the .deb (dpkg-shlibdeps is in dpkg-dev) and checking what it holds.
package_packages=("${run_packages[@]}" dpkg-dev desktop-file-utils man-db groff-base file
                  lintian)
# The page: em++ builds it, Node.js runs its module, headless Chromium and Firefox its tests.
web_packages=(cmake ninja-build libutfcpp-dev nlohmann-json3-dev emscripten nodejs)
web_test_packages=("${web_packages[@]}" chromium chromium-driver firefox-esr python3-selenium)
# npm installs the audit's axe-core at the version tests/web/package-lock.json pins. Some builds
# of Node.js bring their own npm, which Debian's package would conflict with.
if ! command -v npm >/dev/null; then
    web_test_packages+=(npm)
fi
# jq runs the README's examples; ImageMagick's compare holds the pictures in docs/ to today's.
test_packages=("${package_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev
               clang-14 libclang-rt-14-dev clang-format xvfb xauth "${web_test_packages[@]}"
               dbus at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi
               jq imagemagick)

case "${1:-}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${test_packages[@]}") ;;
    package) wanted=("${package_packages[@]}") ;;
    web) wanted=("${web_packages[@]}") ;;
    *) echo "usage: $0 run|test|package|web" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
((${#missing[@]} == 0)) && exit 0

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "error: these Debian packages are missing and this user cannot install them:" >&2
    echo "  ${missing[*]}" >&2
    echo "Run as root: apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
install() { "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }
if ! install; then
    # A fresh machine may not have fetched the package lists yet.
    "${as_root[@]}" apt-get update && install || {
        echo "error: could not install: ${missing[*]} (see apt's message above)" >&2
        exit 1
    }
fi
