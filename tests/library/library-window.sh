#!/usr/bin/env bash
# The game library's window under its own Xvfb, driven by the keyboard as a
# player would (xdotool): a folder that is not a game leaves the list as it
# was, a game made with qtool new is added through the folder chooser, Enter
# plays the chosen game in the engine's window, R and Enter remove a game, Esc
# quits, and the list is the same after a restart. Skips (77) without Xvfb,
# xdotool or ImageMagick's import. The X server takes a free display number
# unless --display names one (several checkouts may run the test at once).
#   library-window.sh --engine QUELON34 --qtool QTOOL [--display :N] [--out DIR]
set -uo pipefail
engine=""; qtool=""; display=""; out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --engine) engine="$2"; shift 2 ;;
    --qtool) qtool="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
work="$(mktemp -d)"
[ -n "$out" ] || out="$work/shots"
mkdir -p "$out" "$work/home" "$work/run" "$work/notgame"
chmod 700 "$work/run"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  sleep 0.5
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
if [ -n "$display" ]; then
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
else
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "skipped: Xvfb gave no display"; exit 77; }
  display=":$(head -1 "$work/display")"
fi
export DISPLAY="$display" SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
list="$XDG_CONFIG_HOME/quelon34/games.toml"
xdpyinfo >/dev/null 2>&1 || xdotool getmouselocation >/dev/null 2>&1 || { echo "skipped: the X server did not start"; exit 77; }
"$qtool" new "$work/games/second" --title "二つ目のゲーム" >/dev/null && "$qtool" build "$work/games/second" >/dev/null \
  || { echo "FAIL: qtool could not make the second game"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Waits up to 10 s for a command to succeed (the machine may be busy).
wait_for() {
  for _ in $(seq 1 50); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}
has_window() { xdotool search --pid "$1" >/dev/null 2>&1 && [ -n "$(xdotool search --onlyvisible --pid "$1")" ]; }
start_library() {
  "$engine" >>"$work/library.log" 2>&1 &
  library=$!
  pids+=("$library")
  wait_for has_window "$library" || echo "(no window of the library seen)"
  sleep 1  # its first frames
}
choose_folder() {  # types a path into the folder chooser (its field opens selected) and presses Enter
  xdotool key a; sleep 1.5
  xdotool key ctrl+a; sleep 0.3
  xdotool type --delay 30 "$1"; sleep 0.5
  xdotool key Return; sleep 1.5
}

start_library
kill -0 "$library" 2>/dev/null || { cat "$work/library.log"; fail "the library did not open"; exit 1; }
import -window root "$out/1-start.png"
choose_folder "$work/notgame"
import -window root "$out/2-not-a-game.png"
[ ! -e "$list" ] || fail "a folder that is not a game changed the list: $(cat "$list")"
choose_folder "$work/games/second/install"
wait_for grep -q "second" "$list"
sleep 1
import -window root "$out/3-added.png"
grep -q "folder = \"$work/games/second/install/0/\"" "$list" 2>/dev/null || fail "the game was not added: $(cat "$list" 2>/dev/null)"
grep -q 'name = "demo"' "$list" 2>/dev/null || fail "the demo is not in the list"

# Down to the second game, Enter: the engine's window plays it.
xdotool key Down; sleep 0.3; xdotool key Return
wait_for grep -q "last_played" "$list"
sleep 3
import -window root "$out/4-playing.png"
kill -0 "$library" 2>/dev/null || fail "the chosen game did not start"
grep -q "last_played" <(sed -n '/name = "second"/,/^$/p' "$list") || fail "playing did not record the date"
kill "$library" 2>/dev/null; sleep 1; kill -9 "$library" 2>/dev/null

# A restart lists both; R asks, Enter removes the second; Esc quits.
start_library
xdotool key Down; sleep 0.3; xdotool key r; sleep 0.6
import -window root "$out/5-confirm.png"
xdotool key Return
for _ in $(seq 1 50); do grep -q 'name = "second"' "$list" || break; sleep 0.2; done
import -window root "$out/6-removed.png"
grep -q 'name = "second"' "$list" && fail "the game was not removed"
grep -q 'name = "demo"' "$list" || fail "removing took the demo too"
xdotool key Escape
for _ in $(seq 1 50); do kill -0 "$library" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$library" 2>/dev/null; then fail "Esc did not quit the library"; else wait "$library"; status=$?; [ "$status" -eq 0 ] || fail "the library ended with $status"; fi

start_library
import -window root "$out/7-restarted.png"
xdotool key Escape
for _ in $(seq 1 50); do kill -0 "$library" 2>/dev/null || break; sleep 0.2; done
kill -0 "$library" 2>/dev/null && fail "the restarted library did not quit"
[ "$failures" -eq 0 ] || { echo "the library's output:"; cat "$work/library.log"; }
[ "$failures" -eq 0 ] && echo "the library adds, refuses, plays, removes and keeps its list"
exit $(( failures > 0 ))
