#!/usr/bin/env bash
# Measures the idle engine in a real window: the built demo under a private
# Xvfb with SDL's software renderer, waiting at the title page (or, with
# --page, at the first story page after "はじめから"), sampled for SECONDS from
# /proc: processor use of one core (every thread's schedstat run time) and
# wake-ups a second (times a thread was put on a processor, which equals its
# context switches), per thread and in all.
#   scripts/measure-idle-window.sh [--page] [--binary PATH] [--seconds N] [--display :N] [--shot FILE.png]
# The engine gets its own XDG_RUNTIME_DIR and HOME (the windowed engine holds a
# per-user instance lock) and is ended with SIGKILL (SIGTERM opens its exit dialog).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
binary="$here/build/release/bin/quelon34"
seconds=20
display=":$((200 + RANDOM % 100))"
page=0
shot=""
while [ $# -gt 0 ]; do
  case "$1" in
    --page) page=1 ;;
    --binary) binary="$2"; shift ;;
    --seconds) seconds="$2"; shift ;;
    --display) display="$2"; shift ;;
    --shot) shot="$2"; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure-idle-window.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "measure-idle-window.sh: $tool is needed" >&2; exit 1; }
done
[ -x "$binary" ] || { echo "measure-idle-window.sh: $binary: no such program (build the release preset)" >&2; exit 1; }
install="$here/build/release/demo/install"
[ -d "$install/0" ] || { echo "measure-idle-window.sh: $install: the demo is not built" >&2; exit 1; }

work="$(mktemp -d)"
chmod 700 "$work"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
engine=""
cleanup() {
  if [ -n "$engine" ]; then kill -9 "$engine" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1
cp -r "$install" "$work/install"
DISPLAY="$display" XDG_RUNTIME_DIR="$work" HOME="$work" SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
  "$binary" --game "$work/install/0" --registry "$work/install/registry.reg" >"$work/engine.log" 2>&1 &
engine=$!
sleep 5
if [ "$page" = 1 ]; then
  DISPLAY="$display" xdotool mousemove 320 227 click 1  # はじめから, under the 20-pixel menu strip
  sleep 5
fi
kill -0 "$engine" 2>/dev/null || { echo "measure-idle-window.sh: the engine ended:" >&2; cat "$work/engine.log" >&2; exit 1; }

# thread id -> "runs nanoseconds"
sample() {
  for task in /proc/"$engine"/task/*; do
    read -r ns _ runs <"$task/schedstat" 2>/dev/null || continue
    echo "$(basename "$task") $runs $ns"
  done
}
sample >"$work/a"
t0=$(date +%s%N)
sleep "$seconds"
sample >"$work/b"
t1=$(date +%s%N)
if [ -n "$shot" ]; then DISPLAY="$display" import -window root "$shot" 2>/dev/null || echo "measure-idle-window.sh: no screenshot (import failed)" >&2; fi
join "$work/a" "$work/b" | while read -r tid r0 n0 r1 n1; do
  comm="$(cat /proc/"$engine"/task/"$tid"/comm 2>/dev/null || echo '?')"
  echo "$tid $comm $((r1 - r0)) $((n1 - n0))"
done | awk -v el="$((t1 - t0))" '
  { el_s = el / 1e9; if ($3 > 0) printf "  thread %s (%s): %.1f wake-ups a second, %.3f %% of one core\n", $1, $2, $3 / el_s, 100 * $4 / el; runs += $3; ns += $4 }
  END { printf "all threads over %.1f s: %.3f %% of one core, %.1f wake-ups a second\n", el / 1e9, 100 * ns / el, runs / (el / 1e9) }'
