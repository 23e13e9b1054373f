#!/usr/bin/env bash
# Builds the release preset, runs every benchmark program and prints the
# performance table (each goal, its reference, the measured ratio and the
# command that measures it). The raw results stay in build/release/bench/results.
#   scripts/run-benchmarks.sh [--no-build] [--quick]
#     --no-build   use the benchmarks already built
#     --quick      shorter runs (noisier figures), for a smoke check
# JOBS (default 6) sets the parallel build jobs; IDLE_SECONDS (default 3) the
# idle engine's sampling time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
build=1
quick=0
for arg in "$@"; do
  case "$arg" in
    --no-build) build=0 ;;
    --quick) quick=1 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-benchmarks.sh: unknown option $arg (see --help)" >&2; exit 2 ;;
  esac
done

if [ "$build" = 1 ]; then
  cmake --preset release >/dev/null
  cmake --build build/release -j "${JOBS:-6}" >/dev/null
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
