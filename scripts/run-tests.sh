#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: once normally and once
# under AddressSanitizer + UndefinedBehaviorSanitizer; then runs each fuzz target
# for a short while.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
"$here/scripts/bootstrap.sh"
jobs="$(nproc)"

# The window tests need a display: use a private virtual one when none is set.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  export DISPLAY="$display"
  sleep 1
fi

echo "== release build and tests"
cmake --preset release >/dev/null
cmake --build build/release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== ASan+UBSan build and tests"
cmake --preset asan >/dev/null
cmake --build build/asan -j "$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs" -E '^Sdl'
# The real-window cases load the display's GL driver, which leaves allocations
# that cannot be attributed once it is unloaded; they run without leak checks.
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan -j "$jobs" -R '^Sdl'

echo "== fuzz targets (short runs)"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzzers
"$here/scripts/run-fuzzers.sh" build/fuzz/fuzz "${FUZZ_SECONDS:-20}"
