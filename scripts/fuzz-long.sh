#!/usr/bin/env bash
# scripts/fuzz-long.sh SECONDS [BUILD_DIR]
# Builds the fuzz preset (unless BUILD_DIR is given) and runs every fuzz target
# at once, each in its own process (fuzz_workers in fuzz-flags.sh gives a slow
# target more) for SECONDS at nice level NICE (default: fuzz_nice in
# fuzz-flags.sh, which lets the fast targets yield to the slow), starting from its
# saved inputs in fuzz/corpus/<target>/ (never written to). Prints one row per
# target: its executions, executions per second, corpus size at the end and
# findings (crash, leak, time-out or out-of-memory inputs, kept under
# build/fuzz-long/<target>/).
# Exits non-zero when any target found something.
set -euo pipefail
seconds="${1:?usage: scripts/fuzz-long.sh SECONDS [BUILD_DIR]}"
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/scripts/fuzz-flags.sh"
dir="${2:-}"
if [ -z "$dir" ]; then
  (cd "$here" && cmake --preset fuzz >/dev/null && cmake --build build/fuzz -j "${JOBS:-6}" --target fuzzers >/dev/null)
  dir="$here/build/fuzz/fuzz"
fi
out="$here/build/fuzz-long"
rm -rf "$out"
mkdir -p "$out"
shopt -s nullglob
names=()
for target in "$dir"/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"; name="${name#fuzz_}"
  names+=("$name")
  mkdir -p "$out/$name/corpus" "$out/$name/findings"
  seeds=()
  [ -d "$here/fuzz/corpus/$name" ] && seeds=("$here/fuzz/corpus/$name")
  # Workers of one target share its corpus folder; each keeps its own log.
  for worker in $(seq 1 "$(fuzz_workers "$name")"); do
    # shellcheck disable=SC2046
    nice -n "${NICE:-$(fuzz_nice "$name")}" "$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$out/$name/findings/" $(fuzz_flags "$name") "$out/$name/corpus" "${seeds[@]}" \
      >"$out/$name/log.$worker" 2>&1 &
  done
done
wait || true
status=0
printf '%-18s %14s %10s %8s %9s\n' target executions "exec/s" corpus findings
for name in "${names[@]}"; do
  # Executions and rates add up over the target's workers.
  execs=0 rate=0 logs=0
  for log in "$out/$name"/log.*; do
    e="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    r="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
    [ -n "$e" ] || { status=1; continue; }
    execs=$((execs + e)) rate=$((rate + ${r:-0})) logs=$((logs + 1))
  done
  [ "$logs" -gt 0 ] || { execs="?" rate="?"; }
  corpus="$(find "$out/$name/corpus" -type f | wc -l)"
  findings="$(find "$out/$name/findings" -type f | wc -l)"
  [ "$findings" -eq 0 ] || status=1
  printf '%-18s %14s %10s %8s %9s\n' "$name" "$execs" "$rate" "$corpus" "$findings"
done
exit "$status"
