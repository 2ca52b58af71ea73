#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once optimised, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then builds the fuzz targets with clang and runs each over its seeds.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)

# Warnings are errors here (a maintainer option, off for players); ccache speeds repeat runs when present.
common=(-G Ninja -DGLW_WERROR=ON)
if command -v ccache >/dev/null 2>&1; then
  common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Each source is compiled into one target; tests, benchmarks, fuzz targets and tools link its library.
compiled_once() {
  local twice
  twice=$(grep -o '"file": "[^"]*"' "$1/compile_commands.json" | sort | uniq -d)
  if [ -n "$twice" ]; then
    echo "test.sh: compiled into more than one target in $1 (link the library that holds it instead):"
    echo "$twice"
    exit 1
  fi
}

# The optimised run uses the -O3 Release build, so that build is compiled and kept working; with line
# tables (-g1: functions, files and lines, no variables), so the logger's stack blocks name functions,
# files and lines as the tests expect, at less cost to compile and link than full debug information.
cmake -S . -B build "${common[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-g1 -DCMAKE_CXX_FLAGS=-g1
compiled_once build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The sanitizers' reports need lines, not variables: -g1 there too.
cmake -S . -B build-asan "${common[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DGLW_SANITIZE=ON -DGLW_BENCH=OFF
compiled_once build-asan
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The fuzz build as the README gives it, so it cannot rot: only the fuzz targets and what they link,
# then each target's smoke run (its seeds and a few hundred inputs made from them, seconds in all).
cmake -S . -B build-fuzz "${common[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGLW_FUZZ=ON \
  -DGLW_TESTS=OFF
compiled_once build-fuzz
cmake --build build-fuzz -j "$jobs" --target fuzz
ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
echo "test.sh: all tests passed (optimised and sanitizer builds, fuzz smoke runs)"
