#!/usr/bin/env bash
# The text stream and self-voicing in the real window: starts a private X
# server, a private speech-dispatcher (espeak-ng, its own socket, its log at
# level 5) and the engine's window on the demo with the text going to a
# WebSocket on 127.0.0.1, the clipboard and a JSON-lines file, and the voice
# logged. A WebSocket client (Debian's python3-websockets) listens; xdotool
# ends the opening movie, moves the pointer over the title's choices, picks one
# and advances. It checks that
#   * nothing listens for the stream on any address but 127.0.0.1 (ss);
#   * the client receives exactly the file's entries, in order;
#   * the clipboard holds the page shown (xclip), and keeps it while the name
#     field has the keyboard;
#   * the speech log and speech-dispatcher's own log both say the pages, the
#     menu's items and the items the pointer moves onto, in order.
# Exits 77 (skipped) when Xvfb, xdotool, xclip, ss, speech-dispatcher with its
# espeak-ng module or python3-websockets is missing.
#
#   scripts/reading-check.sh [--engine BIN] [--game DIR] [--out DIR]
#
# OUT (default: a temporary folder, named at the end) keeps the logs, the
# entries and a screenshot of the window with its menu strip.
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
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "reading-check: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done

skip() { echo "reading-check: skipped: $*"; exit 77; }
fail() { echo "reading-check: FAILED: $*" >&2; exit 1; }
for tool in Xvfb xdotool xclip ss speech-dispatcher import; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
py=/usr/bin/python3
[ -x "$py" ] && "$py" -c 'import websockets' 2>/dev/null || skip "Debian's python3-websockets is not installed"
module=$(ls /usr/lib/speech-dispatcher-modules/sd_espeak-ng /usr/lib/*/speech-dispatcher-modules/sd_espeak-ng 2>/dev/null | head -1 || true)
[ -n "$module" ] || skip "speech-dispatcher-espeak-ng is not installed"
[ -x "$engine" ] || fail "no engine at $engine (build the release preset)"
if [ -z "$game" ]; then
  game=$(dirname "$(find "$(dirname "$engine")/.." -maxdepth 4 -iname QUELON34.DAT -print -quit 2>/dev/null)" 2>/dev/null || true)
fi
[ -n "$game" ] && [ -d "$game" ] || fail "no demo game found (build the demo target, or give --game)"

work=$(mktemp -d /tmp/reading-check.XXXXXX)
[ -n "$out" ] || out="$work/out"
mkdir -p "$out" "$work/config/quelon34" "$work/run" "$work/spd/conf/modules" "$work/spd/log"
chmod 700 "$work/run"
printf 'scale = 1\nfilter = sharp\n' >"$work/config/quelon34/display.conf"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

display=""
for n in $(seq 180 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || skip "no free X display between :180 and :199"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# speech-dispatcher of its own: espeak-ng (with its Japanese voice), no sound
# device needed for the log, every message logged.
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$work/spd/conf/modules/" 2>/dev/null || : >"$work/spd/conf/modules/espeak-ng.conf"
cat >"$work/spd/conf/speechd.conf" <<'EOF'
LogLevel 5
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
speech-dispatcher -s -l 5 -L "$work/spd/log" -c unix_socket -S "$work/spd/sock" -C "$work/spd/conf" -t 0 \
  >"$work/spd/out.txt" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$work/spd/sock" ] && break; sleep 0.1; done
[ -S "$work/spd/sock" ] || skip "speech-dispatcher did not start ($(tail -1 "$work/spd/out.txt" 2>/dev/null))"

port=$("$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
lines="$out/lines.jsonl"
speech="$out/speech.txt"
rm -f "$lines" "$speech"  # the stream appends to its file
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" \
  SPEECHD_ADDRESS="unix_socket:$work/spd/sock" SDL_AUDIODRIVER=dummy \
  exec "$engine" --game "$game" --text-out "ws://127.0.0.1:$port" --text-out clipboard \
  --text-out "$lines" --speech-log "$speech") >"$out/engine.txt" 2>&1 &
pids+=($!)
engine_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name QUELON34 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the engine's window did not open ($(cat "$out/engine.txt"))"
xdotool windowmove "$window" 0 0
eval "$(xdotool getwindowgeometry --shell "$window")"
top=$((HEIGHT - 480))  # the menu strip above the 640x480 game area

cat >"$work/client.py" <<'EOF'
import asyncio, sys, websockets
async def main():
    for _ in range(100):
        try:
            async with websockets.connect(sys.argv[1]) as ws:
                print("connected", flush=True)
                try:
                    async for m in ws:
                        print(m, flush=True)
                except websockets.ConnectionClosed:
                    pass
            return
        except OSError:
            await asyncio.sleep(0.1)
asyncio.run(main())
EOF
"$py" "$work/client.py" "ws://127.0.0.1:$port" >"$out/websocket.txt" 2>"$out/websocket-errors.txt" &
pids+=($!)
client_pid=$!
for _ in $(seq 100); do grep -q '^connected' "$out/websocket.txt" 2>/dev/null && break; sleep 0.1; done
grep -q '^connected' "$out/websocket.txt" || fail "the WebSocket client could not connect: $(cat "$out/websocket.txt")"

# Nothing listens for the stream off the loopback address.
listening=$(ss -ltnH "sport = :$port" | awk '{print $4}')
[ "$listening" = "127.0.0.1:$port" ] || fail "the stream's port listens on: $listening"

wait_for() {  # PATTERN FILE: waits up to 10 s for a line
  for _ in $(seq 100); do grep -q "$1" "$2" 2>/dev/null && return 0; sleep 0.1; done
  fail "no line with $1 in $2"
}
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
wait_clipboard() {  # TEXT WHAT: the clipboard holds TEXT within 5 s
  for _ in $(seq 50); do [ "$(clipboard)" = "$1" ] && return 0; sleep 0.1; done
  fail "the clipboard holds '$(clipboard)', not '$1' ($2)"
}
at() { xdotool mousemove --window "$window" "$1" $((top + $2)); }

at 300 60; xdotool click 1                   # ends the opening movie
wait_for '"type":"choice"' "$lines"
wait_clipboard "ようこそ" "the page shown"
import -window "$window" "$out/menu.png"
at 320 272; sleep 0.6                        # onto 終わる
at 320 240; sleep 0.6                        # onto つづきから
at 320 208; sleep 0.6; xdotool click 1       # はじめから
wait_for '案内' "$lines"
wait_clipboard "「QUELON34 のデモへようこそ」" "the second page"
xdotool key Return
wait_for 'お名前' "$lines"
sleep 1
[ "$(clipboard)" = "「QUELON34 のデモへようこそ」" ] || fail "the clipboard changed while the name field has the keyboard"

kill -9 "$engine_pid" 2>/dev/null || true
sleep 0.5
kill "$client_pid" 2>/dev/null || true

# The client got the file's entries, in order.
grep -v '^connected' "$out/websocket.txt" >"$work/ws.jsonl" || true
cmp -s "$work/ws.jsonl" "$lines" || fail "the WebSocket client's entries differ from the file's: $(diff "$work/ws.jsonl" "$lines" | head -5)"

# Both logs say the pages and the items in order.
grep -o 'Queueing message |[^|]*|' "$work/spd/log/speech-dispatcher.log" | sed 's/^Queueing message |//; s/|$//' \
  >"$out/speechd-said.txt" || true
cp "$work/spd/log/speech-dispatcher.log" "$out/speech-dispatcher.log"
expected=("読み上げをオンにしました" "ようこそ" "選択肢、はじめから、つづきから、終わる" "終わる" "つづきから" "はじめから"
          "案内、「QUELON34 のデモへようこそ」" "お名前を入れてください。")
in_order() {  # FILE: the expected lines appear in this order (others may come between)
  "$py" - "$1" "${expected[@]}" <<'EOF'
import sys
said = open(sys.argv[1], encoding="utf-8").read().splitlines()
want, at = sys.argv[2:], 0
for line in said:
    if at < len(want) and line == want[at]:
        at += 1
if at < len(want):
    sys.exit("missing, in order: " + want[at])
EOF
}
in_order "$speech" || fail "the speech log ($speech)"
in_order "$out/speechd-said.txt" || fail "speech-dispatcher's log ($out/speechd-said.txt)"
echo "reading-check: passed: $(wc -l <"$lines") entries over the WebSocket and the file, $(wc -l <"$speech") utterances; logs in $out"
