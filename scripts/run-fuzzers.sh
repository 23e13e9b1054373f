#!/usr/bin/env bash
# Runs every fuzz target in DIR for SECONDS each, starting from the saved inputs
# in fuzz/corpus/<target>/ when there are any.
set -euo pipefail
dir="$1"; seconds="$2"
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/scripts/fuzz-flags.sh"
shopt -s nullglob
for target in "$dir"/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"; name="${name#fuzz_}"
  work="$(mktemp -d)"
  seeds=()
  [ -d "$here/fuzz/corpus/$name" ] && seeds=("$here/fuzz/corpus/$name")
  echo "fuzz $name for ${seconds}s"
  # shellcheck disable=SC2046
  "$target" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$work/" $(fuzz_flags "$name") \
    "$work" "${seeds[@]}" >"$work.log" 2>&1 || {
    echo "fuzz target $name failed:"; tail -n 40 "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
done
