#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to glyphwell (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target glyphwell glyphwell-tool
exec ./build/glyphwell "$@"
