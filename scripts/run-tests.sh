#!/usr/bin/env bash
# Builds everything and runs the whole test suite three times: normally, under
# AddressSanitizer + UndefinedBehaviorSanitizer and under ThreadSanitizer (with a
# soak of the threaded driver); then builds the whole tree with clang and runs
# each fuzz target for a short while. One line per stage on the terminal; the full output goes to
# a log file named at the end. JOBS (default: the number of processors) sets the
# parallel build and test jobs; FUZZ_SECONDS the time of each fuzz run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
"$here/scripts/bootstrap.sh"
jobs="${JOBS:-$(nproc)}"
log_dir="$here/build/logs"
mkdir -p "$log_dir"
log="$log_dir/run-tests-$(date +%Y%m%d-%H%M%S).log"
: >"$log"

# The window tests need a display: use a private virtual one when none is set.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  export DISPLAY="$display"
  sleep 1
fi

# stage NAME COMMAND...: runs the command with its output in the log, says how
# it went in one line, and stops the run when it fails.
stage() {
  local name="$1"; shift
  local start=$SECONDS
  printf '%-40s ' "$name"
  echo "== $name: $*" >>"$log"
  if "$@" >>"$log" 2>&1; then
    echo "ok ($((SECONDS - start)) s)"
  else
    echo "FAILED ($((SECONDS - start)) s)"
    echo "the full log: $log"
    exit 1
  fi
}

# The terminal, for what a stage must show there although its output goes to the log.
exec 3>&1

# tests PRESET [CTEST ARGS...]: a CTest run; when cases fail, their whole output
# is shown on the terminal too.
tests() {
  local preset="$1"; shift
  if ctest --preset "$preset" -j "$jobs" "$@"; then return 0; fi
  echo "-- failed cases of $preset, with their output:" | tee -a /dev/fd/3
  ctest --preset "$preset" --rerun-failed --output-on-failure "$@" 2>&1 | tee -a /dev/fd/3 || true
  return 1
}

stage "release: configure and build" bash -c "cmake --preset release >/dev/null && cmake --build build/release -j $jobs"
# The real window's cases (SdlWindow/...) each start an X server and the engine
# and wait on what the window shows: they run in a stage of their own, fewer at
# a time, so that the rest of the suite does not starve them.
window_jobs=$(( jobs < 4 ? jobs : 4 ))
stage "release: tests" tests release -E '^SdlWindow/'
stage "release: window tests" bash -c "$(declare -f tests); jobs=$window_jobs; tests release -R '^SdlWindow/'"
# Tests that run on the wall clock (a movie's sound through a mixer stepped in
# real time) are skipped by the suite and run here alone, with margins for a
# loaded machine.
stage "release: real-time soak" env QUELON_REALTIME_SOAK=1 \
  build/release/tests/test_platform --gtest_filter='WindowedMoviePlayer.*'

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
stage "asan+ubsan: configure and build" bash -c "cmake --preset asan >/dev/null && cmake --build build/asan -j $jobs"
stage "asan+ubsan: tests" env ASAN_OPTIONS=detect_leaks=1 bash -c "$(declare -f tests); jobs=$jobs; tests asan -E '^Sdl'"
# The real-window cases load the display's GL driver, which leaves allocations
# that cannot be attributed once it is unloaded; they run without leak checks.
stage "asan+ubsan: window tests" env ASAN_OPTIONS=detect_leaks=0 bash -c "$(declare -f tests); jobs=$window_jobs; tests asan -R '^Sdl'"

# ThreadSanitizer: the whole suite, then the threaded soak of the demo for
# SOAK_SECONDS (default 60) with events arriving from its harness, and the soak
# of the twenty sound channels for SOUND_SOAK_SECONDS (default 15); any report
# fails the stage.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/scripts/tsan.supp"
stage "tsan: configure and build" bash -c "cmake --preset tsan >/dev/null && cmake --build build/tsan -j $jobs"
stage "tsan: tests" bash -c "$(declare -f tests); jobs=$jobs; tests tsan -E '^SdlWindow/'"
stage "tsan: window tests" bash -c "$(declare -f tests); jobs=$window_jobs; tests tsan -R '^SdlWindow/'"
stage "tsan: threaded soak (${SOAK_SECONDS:-60} s)" env QUELON_SOAK_SECONDS="${SOAK_SECONDS:-60}" \
  build/tsan/tests/test_soak --gtest_filter='ThreadedSoak.*'
stage "tsan: sound channel soak (${SOUND_SOAK_SECONDS:-15} s)" env QUELON_SOUND_SOAK_SECONDS="${SOUND_SOAK_SECONDS:-15}" \
  build/tsan/tests/test_soak --gtest_filter='SoundSoak.*'
unset TSAN_OPTIONS

# The fuzz preset builds the whole tree with clang, so that both compilers keep working.
stage "fuzz: configure and build (clang, all targets)" bash -c "cmake --preset fuzz >/dev/null && cmake --build build/fuzz -j $jobs"
stage "fuzz: short runs" "$here/scripts/run-fuzzers.sh" build/fuzz/fuzz "${FUZZ_SECONDS:-10}"

echo "all stages passed; the full log: $log"
