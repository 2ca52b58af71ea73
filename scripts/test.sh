#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once optimised, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)

# Warnings are errors here (a maintainer option, off for players); ccache speeds repeat runs when present.
common=(-G Ninja -DGLW_WERROR=ON)
if command -v ccache >/dev/null 2>&1; then
  common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The optimised run uses the -O3 Release build, so that build is compiled and kept working; with debug
# information, so the logger's stack blocks name functions, files and lines as the tests expect.
cmake -S . -B build "${common[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-g -DCMAKE_CXX_FLAGS=-g
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan "${common[@]}" -DCMAKE_BUILD_TYPE=Debug -DGLW_SANITIZE=ON -DGLW_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
echo "test.sh: all tests passed (optimised and sanitizer builds)"
