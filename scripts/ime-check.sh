#!/usr/bin/env bash
# Japanese input through a real input method: starts a private X server, a
# D-Bus session, fcitx5 with Mozc and the engine's window on the demo, walks to
# the name field, types romaji with xdotool and takes screenshots. It checks
# that the composition shows in the field, that the candidate window opens at
# the field's caret, and that Enter commits the composition without advancing
# the message. Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or the input
# method is missing.
#
#   scripts/ime-check.sh [--engine BIN] [--game DIR] [--out DIR]
#
# Screenshots go to OUT (default: a temporary folder, named at the end).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
engine="$here/build/release/bin/quelon34"
game=""
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --engine) engine="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "ime-check: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done

skip() { echo "ime-check: skipped: $*"; exit 77; }
for tool in Xvfb xdotool import compare convert dbus-run-session fcitx5 fcitx5-remote dbus-send pgrep; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
mozc_addon=$(ls /usr/lib/*/fcitx5/fcitx5-mozc.so /usr/lib/fcitx5/fcitx5-mozc.so 2>/dev/null | head -1 || true)
[ -n "$mozc_addon" ] || skip "fcitx5-mozc is not installed"
[ -x "$engine" ] || { echo "ime-check: no engine at $engine (build the release preset)" >&2; exit 1; }
if [ -z "$game" ]; then
  game=$(dirname "$(find "$(dirname "$engine")/.." -maxdepth 4 -iname QUELON34.DAT -print -quit 2>/dev/null)" 2>/dev/null || true)
fi
[ -n "$game" ] && [ -d "$game" ] || { echo "ime-check: no demo game found (build the demo target, or give --game)" >&2; exit 1; }

work=$(mktemp -d /tmp/ime-check.XXXXXX)
mkdir -p "$work/shots"
[ -n "$out" ] || out="$work/shots"
mkdir -p "$out"
export IME_WORK="$work" IME_OUT="$work/shots" IME_ENGINE="$engine" IME_GAME="$game"
# Mozc's server refuses to run as root: the session then runs as nobody.
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || skip "running as root and setpriv is missing (Mozc will not run as root)"
  chown -R nobody:nogroup "$work"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  "${as_user[@]}" test -x "$engine" -a -r "$game/QUELON34.DAT" -a -r "$here/scripts/ime-check-session.sh" ||
    skip "nobody cannot reach the engine, the demo or this script (Mozc will not run as root)"
fi

# Everything of the session is private: the X server, the bus, the input
# method's configuration and the engine's settings.
display=""
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || skip "no free X display number"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"
status=0
"${as_user[@]}" dbus-run-session -- bash "$here/scripts/ime-check-session.sh" || status=$?
[ "$out" = "$work/shots" ] || cp "$work/shots/"*.png "$out/" 2>/dev/null || true
echo "ime-check: screenshots in $out"
# The logs stay when the check failed; a passing run leaves only its shots.
if [ "$status" = 0 ] && [ "$out" != "$work/shots" ]; then rm -rf "$work"
elif [ "$status" != 0 ]; then echo "ime-check: logs in $work"; fi
exit "$status"
