#!/usr/bin/env bash
# The inside of scripts/ime-check.sh, run in its private D-Bus session on its
# private X server (IME_WORK, IME_OUT, IME_ENGINE, IME_GAME and DISPLAY set).
set -euo pipefail
work="$IME_WORK"; out="$IME_OUT"
pids=()
# Mozc's server leaves the session on its own: it is found by this session's
# home folder in its environment.
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in $(pgrep -u "$(id -u)" -x mozc_server 2>/dev/null || true); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "HOME=$HOME" && kill "$p" 2>/dev/null || true
  done
}
trap cleanup EXIT
fail() { echo "ime-check: FAILED: $*" >&2; exit 1; }
step() { echo "ime-check: $*"; }

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/fcitx5" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# One group: the plain keyboard when off, Mozc when on.
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF

# Asking fcitx5-remote before the daemon owns its name would start a second one.
has_owner() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    "string:$1" 2>/dev/null | grep -q 'boolean true'
}
fcitx5 >"$work/fcitx5.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do has_owner org.fcitx.Fcitx5 && break; sleep 0.2; done
has_owner org.fcitx.Fcitx5 || fail "fcitx5 did not come up (see $work/fcitx5.log)"
step "fcitx5 is running"

# The engine on a copy of the installed demo, so that its saves stay in the
# work folder.
cp -r "$(dirname "$IME_GAME")" "$work/game"
SDL_AUDIODRIVER=dummy SDL_IM_MODULE=fcitx XMODIFIERS=@im=fcitx "$IME_ENGINE" --game "$work/game/$(basename "$IME_GAME")" \
  --registry "$work/game/registry.reg" --dump "$work/state.json" >"$work/engine.log" 2>&1 &
engine_pid=$!
pids+=("$engine_pid")
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --pid "$engine_pid" 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  kill -0 "$engine_pid" 2>/dev/null || fail "the engine ended at start (see $work/engine.log)"
  sleep 0.2
done
[ -n "$wid" ] || fail "no engine window"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
win_x=$X; win_y=$Y
strip=$((HEIGHT - 480))
[ "$WIDTH" = 640 ] && [ "$strip" -ge 0 ] || fail "unexpected window size ${WIDTH}x$HEIGHT"
step "engine window $wid at $win_x,$win_y, ${WIDTH}x$HEIGHT (menu strip $strip)"

# Game-area pixels to screen pixels, and shots of the whole screen.
gx() { echo $((win_x + $1)); }
gy() { echo $((win_y + strip + $1)); }
click() { xdotool mousemove "$(gx "$1")" "$(gy "$2")" click 1; }
shot() { import -window root "$out/$1.png"; }
# crop NAME X Y W H OUT: a part of the game area of a screenshot.
crop() { convert "$out/$1.png" -crop "$4x$5+$(gx "$2")+$(gy "$3")" +repage "$6"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"

# Waits on conditions instead of fixed times: until COMMAND... succeeds,
# polling every 0.1 s for at most SECONDS.
until_true() {
  local seconds="$1"; shift
  local tries=$((seconds * 10))
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
# state EXPR: the engine's state dump (asked for with SIGUSR1), EXPR evaluated
# in Python on it as d; true when EXPR is.
state() {
  rm -f "$work/state.json"
  kill -USR1 "$engine_pid" 2>/dev/null || return 1
  for _ in $(seq 50); do [ -e "$work/state.json" ] && break; sleep 0.02; done
  python3 - "$work/state.json" "$1" <<'PY' 2>/dev/null
import json, sys
d = json.load(open(sys.argv[1]))
sys.exit(0 if eval(sys.argv[2]) else 1)
PY
}
candidates_shown() { xdotool search --onlyvisible --name 'Fcitx5 Input Window' >/dev/null 2>&1; }

# field_shown: the name field's white box is on the screen.
field_shown() {
  import -window root "$work/probe.png"
  [ "$(convert "$work/probe.png[1x1+$(gx 410)+$(gy 303)]" -format '%[hex:u]' info:)" = FFFFFF ]
}
# The opening movie (a click away from the title's choices ends it), the
# title's はじめから, then the welcome page until the name field opens.
until_true 20 state 'd["movie"]["playing"] or d["choice"]["open"]' || fail "the game did not start"
state 'd["choice"]["open"]' || click 320 100
until_true 20 state 'd["choice"]["open"]' || fail "no title"
shot 01-title
xdotool mousemove "$(gx 320)" "$(gy 208)"; click 320 208
until_true 20 state 'd["message"]["waiting"] and not d["choice"]["open"]' || fail "the story did not start"
shot 02-welcome
for _ in $(seq 8); do
  state 'd["fields"][2]["shown"]' && break
  click 320 420
  until_true 5 state 'd["message"]["waiting"] or d["fields"][2]["shown"]' || true
done
until_true 10 state 'd["fields"][2]["shown"] and d["field_focus"] >= 0 and d["message"]["waiting"]' ||
  fail "the name field did not open with the keyboard"
until_true 10 field_shown || fail "the name field is not on the screen"
shot 03-field
# The name field (220,290 200×26) has the keyboard; the message waits. Its
# text is compared without the blinking page mark after it.
message_text() { crop "$1" 60 375 245 45 "$2"; }
message_text 03-field "$work/message-before.png"
crop 03-field 220 290 200 26 "$work/field-before.png"

kill -0 "$engine_pid" 2>/dev/null || fail "the engine ended (see $work/engine.log)"
fcitx5-remote -o || true
until_true 5 test "$(fcitx5-remote)" = 2 || fail "the input method did not switch on for the engine's window"
step "Mozc is on for the field ($(fcitx5-remote -n))"
xdotool type --delay 120 yamada
# field_differs SHOT REFERENCE CROP: the field on a new screenshot differs from REFERENCE.
field_differs() {
  shot "$1"
  crop "$1" 220 290 200 26 "$3"
  ! same "$2" "$3"
}
until_true 10 field_differs 04-composing "$work/field-before.png" "$work/field-composing.png" ||
  fail "nothing composed shows in the field"

# Space converts, a second Space opens the candidate window.
xdotool key space
until_true 5 field_differs 04-converted "$work/field-composing.png" "$work/field-converted.png" ||
  fail "the conversion shows nothing"
xdotool key space
until_true 10 candidates_shown || fail "no candidate window on the screen"
shot 05-candidates
# The candidate window opens at the caret: inside the field's width, its top at
# the field's lower edge (the field is 220..420 × 290..316 on the game area).
cand=$(xdotool search --onlyvisible --name 'Fcitx5 Input Window' 2>/dev/null | head -1 || true)
[ -n "$cand" ] || fail "no candidate window on the screen"
eval "$(xdotool getwindowgeometry --shell "$cand")"
step "candidate window at $X,$Y (${WIDTH}x$HEIGHT); the field's lower edge is at $(gy 316)"
[ "$X" -ge "$(gx 220)" ] && [ "$X" -le "$(gx 420)" ] || fail "the candidate window is not over the field (x $X)"
[ "$Y" -ge "$(gy 315)" ] && [ "$Y" -le "$(gy 324)" ] || fail "the candidate window is not just below the field (y $Y)"

# Up goes back to the first candidate; Enter commits it. The message stays.
xdotool key Up
xdotool key Return
until_true 10 bash -c "! xdotool search --onlyvisible --name 'Fcitx5 Input Window' >/dev/null 2>&1" ||
  fail "the candidate window stayed open"
until_true 10 field_differs 06-committed "$work/field-composing.png" "$work/field-committed.png" ||
  fail "the field does not show the committed text"
state 'd["message"]["waiting"]' || fail "Enter while composing advanced the message"
message_text 06-committed "$work/message-committed.png"
crop 06-committed 220 290 200 26 "$work/field-committed.png"
same "$work/message-before.png" "$work/message-committed.png" || fail "Enter while composing advanced the message"
same "$work/field-composing.png" "$work/field-committed.png" && fail "the field does not show the committed text"
xdotool search --onlyvisible --name 'Fcitx5 Input Window' >/dev/null 2>&1 && fail "the candidate window stayed open"
step "Enter committed the composition; the message did not move on"

# A click on the message window goes on: the greeting names the player.
message_moved() {
  shot 07-greeting
  message_text 07-greeting "$work/message-greeting.png"
  ! same "$work/message-before.png" "$work/message-greeting.png"
}
click 320 420
until_true 10 message_moved || true
message_text 07-greeting "$work/message-greeting.png"
same "$work/message-before.png" "$work/message-greeting.png" && fail "the message did not move on after the click"
step "the click moved the message on"
