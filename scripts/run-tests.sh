#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: once normally and once
# under AddressSanitizer + UndefinedBehaviorSanitizer; then runs each fuzz target
# for a short while.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
"$here/scripts/bootstrap.sh"
jobs="$(nproc)"

echo "== release build and tests"
cmake --preset release >/dev/null
cmake --build build/release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== ASan+UBSan build and tests"
cmake --preset asan >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --preset asan -j "$jobs"

echo "== fuzz targets (short runs)"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs"
"$here/scripts/run-fuzzers.sh" build/fuzz/fuzz "${FUZZ_SECONDS:-20}"
