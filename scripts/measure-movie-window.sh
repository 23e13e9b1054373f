#!/usr/bin/env bash
# Measures a movie played in a real window: the built demo under a private
# Xvfb with SDL's software renderer, its opening movie replaced by MOVIE
# (default the 10 s 640x480 MPEG-1 test movie), sampled from /proc over the
# middle of the movie: processor time (every thread) per second of movie and
# wake-ups a second (every thread's context switches), beside the same file
# decoded by `ffmpeg -threads 1 -f null` in the same run.
#   scripts/measure-movie-window.sh [--binary PATH] [--movie FILE] [--seconds N] [--display :N]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
binary="$here/build/release/bin/quelon34"
movie="$here/build/release/tests/movies/vga.mpg"
seconds=6
display=":$((200 + RANDOM % 100))"
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary="$2"; shift ;;
    --movie) movie="$2"; shift ;;
    --seconds) seconds="$2"; shift ;;
    --display) display="$2"; shift ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure-movie-window.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
for tool in Xvfb ffmpeg; do
  command -v "$tool" >/dev/null || { echo "measure-movie-window.sh: $tool is needed" >&2; exit 1; }
done
[ -x "$binary" ] || { echo "measure-movie-window.sh: $binary: no such program (build the release preset)" >&2; exit 1; }
[ -f "$movie" ] || { echo "measure-movie-window.sh: $movie: no such movie" >&2; exit 1; }
install="$here/build/release/demo/install"
[ -d "$install/0/Mov" ] || { echo "measure-movie-window.sh: $install: the demo (with its movies) is not built" >&2; exit 1; }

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
cp "$movie" "$work/install/0/Mov/OPENING.MPG"
tick=$(getconf CLK_TCK)
# processor seconds (user + system) of a process and its threads
cpu_of() { awk -v t="$tick" '{ sub(/^.*\) /, ""); print ($12 + $13) / t }' "/proc/$1/stat"; }
switches_of() {
  local sum=0 v n
  for task in /proc/"$1"/task/*; do
    v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null || echo 0)
    n=$(awk '/^nonvoluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null || echo 0)
    sum=$((sum + v + n))
  done
  echo "$sum"
}
DISPLAY="$display" XDG_RUNTIME_DIR="$work" HOME="$work" SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
  "$binary" --game "$work/install/0" --registry "$work/install/registry.reg" >"$work/engine.log" 2>&1 &
engine=$!
sleep 2.5
kill -0 "$engine" 2>/dev/null || { echo "measure-movie-window.sh: the engine ended:" >&2; cat "$work/engine.log" >&2; exit 1; }
# thread id -> "runs nanoseconds"
sample() {
  for task in /proc/"$engine"/task/*; do
    read -r ns _ runs <"$task/schedstat" 2>/dev/null || continue
    echo "$(basename "$task") $runs $ns"
  done
}
sample >"$work/a"
c0=$(cpu_of "$engine"); s0=$(switches_of "$engine"); t0=$(date +%s%N)
sleep "$seconds"
c1=$(cpu_of "$engine"); s1=$(switches_of "$engine"); t1=$(date +%s%N)
sample >"$work/b"
join "$work/a" "$work/b" | while read -r tid r0 n0 r1 n1; do
  comm="$(cat /proc/"$engine"/task/"$tid"/comm 2>/dev/null || echo '?')"
  echo "$tid $comm $((r1 - r0)) $((n1 - n0))"
done | awk -v el="$((t1 - t0))" '$3 > 0 { printf "  thread %s (%s): %.1f wake-ups a second, %.3f %% of one core\n", $1, $2, $3 / (el / 1e9), 100 * $4 / el }'
TIMEFORMAT='%U %S'
ffc=$( { time ffmpeg -nostdin -hide_banner -loglevel error -threads 1 -i "$movie" -f null - >/dev/null 2>&1; } 2>&1 | awk '{ print $1 + $2 }')
length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$movie")
awk -v c0="$c0" -v c1="$c1" -v s0="$s0" -v s1="$s1" -v el="$((t1 - t0))" -v ff="$ffc" -v len="$length" 'BEGIN {
  el_s = el / 1e9; ours = (c1 - c0) / el_s; ref = ff / len
  printf "movie in the window: %.2f %% of a core per movie-second, %.1f wake-ups a second\n", 100 * ours, (s1 - s0) / el_s
  printf "ffmpeg -threads 1 decode: %.2f %% of a core per movie-second\n", 100 * ref
  if (ref > 0) printf "ratio %.2f\n", ours / ref }'
