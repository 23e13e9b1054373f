#!/usr/bin/env bash
# Builds the release preset, runs every benchmark program and prints the
# performance table (each goal, its reference, the measured ratio and the
# command that measures it). The raw results stay in build/release/bench/results.
#   scripts/run-benchmarks.sh [--no-build] [--quick] [--window]
#     --no-build   use the benchmarks already built
#     --quick      shorter runs (noisier figures), for a smoke check
#     --window     instead, the built demo in a window under Xvfb: idle at the
#                  title and at a waiting page, and a movie against ffmpeg,
#                  each the median of 5 runs, with the load average
# JOBS (default 6) sets the parallel build jobs; IDLE_SECONDS (default 3) the
# idle engine's sampling time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
build=1
quick=0
window=0
for arg in "$@"; do
  case "$arg" in
    --no-build) build=0 ;;
    --quick) quick=1 ;;
    --window) window=1 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-benchmarks.sh: unknown option $arg (see --help)" >&2; exit 2 ;;
  esac
done

if [ "$build" = 1 ]; then
  cmake --preset release >/dev/null
  cmake --build build/release -j "${JOBS:-6}" >/dev/null
fi
if [ "$window" = 1 ]; then
  # median of the five values on stdin
  median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  runs=5
  [ "$quick" = 1 ] && runs=1
  for what in title page movie; do
    : >"/tmp/run-benchmarks.$$.$what"
    for _ in $(seq "$runs"); do
      case "$what" in
        title) scripts/measure-idle-window.sh --seconds "${IDLE_SECONDS:-8}" 2>/dev/null | tail -1 ;;
        page) scripts/measure-idle-window.sh --page --seconds "${IDLE_SECONDS:-8}" 2>/dev/null | tail -1 ;;
        movie) scripts/measure-movie-window.sh 2>/dev/null | tail -3 | tr '\n' ' '; echo ;;
      esac >>"/tmp/run-benchmarks.$$.$what"
    done
  done
  echo "load average after measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
  echo "| what (window, Xvfb, software renderer) | median of $runs | goal |"
  echo "|---|---|---|"
  f=/tmp/run-benchmarks.$$
  echo "| idle at the title, % of one core | $(sed -n 's/.*: \([0-9.]*\) % of one core.*/\1/p' "$f.title" | median) | < 2 |"
  echo "| idle at the title, wake-ups a second | $(sed -n 's/.*core, \([0-9.]*\) wake-ups.*/\1/p' "$f.title" | median) | < 100 |"
  echo "| waiting page, % of one core | $(sed -n 's/.*: \([0-9.]*\) % of one core.*/\1/p' "$f.page" | median) | < 2 |"
  echo "| waiting page, wake-ups a second | $(sed -n 's/.*core, \([0-9.]*\) wake-ups.*/\1/p' "$f.page" | median) | < 100 |"
  echo "| movie, % of a core per movie-second | $(sed -n 's/^movie in the window: \([0-9.]*\) %.*/\1/p' "$f.movie" | median) | - |"
  echo "| movie, ratio to ffmpeg -threads 1 | $(sed -n 's/.*ratio \([0-9.]*\).*/\1/p' "$f.movie" | median) | <= 1.5 |"
  echo "| movie, wake-ups a second | $(sed -n 's/.*movie-second, \([0-9.]*\) wake-ups.*/\1/p' "$f.movie" | median) | < 60 |"
  rm -f "$f".*
  exit 0
fi

bench_dir="build/release/bench"
out="$bench_dir/results"
if ! ls "$bench_dir"/bench_* >/dev/null 2>&1; then
  echo "run-benchmarks.sh: no benchmarks in $bench_dir (build the release preset)" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"

extra=()
[ "$quick" = 1 ] && extra=(--benchmark_min_time=0.05)
failed=0
for program in "$bench_dir"/bench_*; do
  [ -x "$program" ] || continue
  name="$(basename "$program")"
  echo "running $name" >&2
  if [ "$name" = bench_engine_idle ]; then
    "$program" "$here/build/release/demo/install/0/" "${IDLE_SECONDS:-3}" >"$out/$name.txt" 2>"$out/$name.err" || failed=1
  elif [ "$name" = bench_movie_playback ]; then
    "$program" "$here/build/release/tests/movies/vga.mpg" 10 >"$out/$name.txt" 2>"$out/$name.err" || failed=1
  elif [ "$name" = bench_engine_throughput ]; then
    size=(30 3)  # million commands, runs
    [ "$quick" = 1 ] && size=(10 1)
    "$program" "$here/build/release" "${size[@]}" >"$out/$name.txt" 2>"$out/$name.err" || failed=1
  else
    "$program" --benchmark_out="$out/$name.json" --benchmark_out_format=json "${extra[@]}" \
      >"$out/$name.txt" 2>"$out/$name.err" || failed=1
  fi
done

echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
python3 "$here/scripts/benchmark-table.py" "$out"
[ "$failed" = 0 ] || { echo "run-benchmarks.sh: a benchmark program failed (see $out/*.err)" >&2; exit 1; }
