#!/usr/bin/env bash
# Builds the page and serves it on localhost, printing its address. The page is static: the
# folder it prints can go as it is onto any static host, or be opened from the file system.
# Usage: scripts/web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh web
# em++ runs JavaScript steps of its own that need the acorn parser Debian installs with it.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# The page: the module, the page's files beside it and the service worker that keeps them.
cmake --build build/web --target pushtally_page

page=build/web/web
port=${1:-8000}
echo "The page's files: $page (pushtally.html and the files beside it)"
echo "Serving Pushtally at http://127.0.0.1:$port/pushtally.html (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
