#!/usr/bin/env bash
# Installs the packages of build/packages/ as a user would (apt-get resolving
# their dependencies), uses them, removes them and checks that none of their
# files stays behind:
#   - apt-get install ./quelon34_*.deb ./quelon34-demo_*.deb ./quelon34-tools_*.deb
#   - the desktop entry's command and its demo action start in a window under
#     Xvfb (screenshots kept in OUT), man quelon34 shows the page, a short
#     headless run of the installed demo passes, qtool new/build make a game
#     that the installed engine plays
#   - apt-get remove, then every file dpkg -L listed must be gone
# Needs root (apt-get) and Xvfb; makes the packages first when there are none.
#   scripts/package-round-trip.sh [--out DIR]
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/build/package-round-trip"
[ "${1:-}" = "--out" ] && out="$2"
packages="$here/build/packages"
if [ "$(id -u)" -ne 0 ]; then echo "package-round-trip: needs root for apt-get" >&2; exit 1; fi
if ! ls "$packages"/quelon34_*.deb >/dev/null 2>&1; then "$here/scripts/make-packages.sh" || exit 1; fi
for p in quelon34 quelon34-demo quelon34-tools; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    echo "package-round-trip: $p is installed already; remove it first" >&2; exit 1
  fi
done
rm -rf "$out"; mkdir -p "$out"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
check() { if "$@"; then :; else echo "FAIL: $*"; failures=$((failures + 1)); fi; }
say() { echo "package-round-trip: $*"; }

export DEBIAN_FRONTEND=noninteractive
say "apt-get install"
if ! apt-get install -y -q "$packages"/quelon34_*.deb "$packages"/quelon34-demo_*.deb "$packages"/quelon34-tools_*.deb \
     >"$out/install.log" 2>&1; then
  cat "$out/install.log"; say "the installation failed"; exit 1
fi
dpkg -L quelon34 quelon34-demo quelon34-tools | sort -u >"$out/files.txt"
say "$(wc -l <"$out/files.txt") paths installed; $(command -v quelon34)"

# The player's own folders, as a fresh account has them.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

check quelon34 --version
page="$(MANPAGER=cat MANWIDTH=80 man quelon34 2>/dev/null)"
echo "$page" >"$out/man-quelon34.txt"
check grep -q -- "--play NAME" <<<"$page"
check test -n "$(MANPAGER=cat man quelon34-update 2>/dev/null | head -1)"
check test -n "$(MANPAGER=cat man qtool 2>/dev/null | head -1)"

quelon34 --headless --until 5000 --dump "$work/dump.json" >"$out/headless.log" 2>&1
status=$?
check test "$status" -eq 0
check grep -q '"base": "/usr/share/quelon34/demo/0/"' "$work/dump.json"

# The desktop entry: its main command (the library) and its demo action, in a window.
desktop=/usr/share/applications/org.quelon34.Quelon34.desktop
check desktop-file-validate "$desktop"
check appstreamcli validate --no-net /usr/share/metainfo/org.quelon34.Quelon34.metainfo.xml
main_exec="$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop" | head -1)"
demo_exec="$(sed -n '/^\[Desktop Action demo\]/,/^\[/s/^Exec=//p' "$desktop" | head -1)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -1 "$work/display")"
run_shot() {  # COMMAND NAME SECONDS: runs the command in the window, screenshot, stops it
  DISPLAY="$display" $1 >"$out/$2.log" 2>&1 &
  local pid=$!
  sleep "$3"
  DISPLAY="$display" import -window root "$out/$2.png"
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; sleep 1; kill -9 "$pid" 2>/dev/null; else echo "FAIL: $1 ended early"; cat "$out/$2.log"; failures=$((failures + 1)); fi
  wait "$pid" 2>/dev/null
}
say "desktop entry: $main_exec; demo action: $demo_exec"
run_shot "$demo_exec" desktop-demo 8
run_shot "$main_exec" desktop-library 3
saves="$HOME/.local/share/quelon34/saves"
check test -f "$saves/quelon34demo/0/QUELON34.SAV"   # the demo's saves go to the player, not to /usr/share

# A game made with the installed tools, added and played headless.
(cd "$work" && qtool new second --title "二つ目" >/dev/null && qtool build second >/dev/null)
check quelon34 --add "$work/second/install"
quelon34 --list >"$out/list.txt" 2>&1
check grep -q "二つ目" "$out/list.txt"
check quelon34 --headless --play second --until 3000

say "apt-get remove"
apt-get remove -y -q quelon34 quelon34-demo quelon34-tools >"$out/remove.log" 2>&1 || { cat "$out/remove.log"; failures=$((failures + 1)); }
left=0
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then echo "left behind: $path"; left=$((left + 1)); fi
done <"$out/files.txt"
for dir in /usr/share/quelon34 /usr/share/doc/quelon34 /usr/share/doc/quelon34-demo /usr/share/doc/quelon34-tools; do
  [ -e "$dir" ] && { echo "left behind: $dir"; left=$((left + 1)); }
done
check test "$left" -eq 0
say "screenshots and logs in ${out#"$here"/}"
if [ "$failures" -eq 0 ]; then say "installed, used and removed without a trace"; exit 0; fi
say "$failures check(s) failed"; exit 1
