#!/usr/bin/env bash
# Installs the build to a fresh prefix, checks the layout, then moves the prefix
# and plays the installed demo headless from the moved copy: the engine must find
# its resources and the demo from its own place, and no installed file may name
# the source or build folder.
#   install-layout.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$1"; source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cmake --install "$build" --prefix "$work/first" --strip >"$work/install.log" 2>&1; then
  cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1
fi
mv "$work/first" "$work/moved"
p="$work/moved"

for f in bin/quelon34 bin/quelon34-update bin/qtool \
         share/quelon34/resources/version.png share/quelon34/resources/banner.png \
         share/quelon34/demo/0/QUELON34.DAT share/quelon34/demo/registry.reg share/quelon34/demo/CD/QUELON34.ENV \
         share/applications/org.quelon34.Quelon34.desktop share/metainfo/org.quelon34.Quelon34.metainfo.xml \
         share/man/man1/quelon34.1.gz share/man/man1/quelon34-update.1.gz share/man/man1/qtool.1.gz \
         share/doc/quelon34/copyright share/doc/quelon34/changelog.gz \
         share/doc/quelon34-tools/copyright share/doc/quelon34-demo/copyright; do
  [ -s "$p/$f" ] || fail "$f is missing or empty"
done
for f in bin/quelon34 bin/quelon34-update bin/qtool; do
  [ -x "$p/$f" ] || fail "$f is not executable"
done
# Saves left in the build's demo are not the player's: the tree ships without them.
[ ! -e "$p/share/quelon34/demo/0/SAV" ] || fail "the demo's SAV folder was installed"

# Each icon is a square PNG of its folder's size.
for size in 16 24 32 48 64 128 256; do
  icon="$p/share/icons/hicolor/${size}x${size}/apps/quelon34.png"
  if [ ! -s "$icon" ]; then fail "no ${size}x${size} icon"; continue; fi
  got="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not-png")' "$icon")"
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done

# Each manual page is that program's page.
for name in quelon34 quelon34-update qtool; do
  page="$(gzip -dc "$p/share/man/man1/$name.1.gz" 2>/dev/null)"
  upper="$(echo "$name" | tr a-z A-Z)"
  grep -q "^\.TH $upper " <<<"$page" || fail "$name.1.gz is not the page of $name"
  grep -qF -- '\-\-help' <<<"$page" || fail "$name.1.gz does not list the options"
done

# Nothing installed names where it was built.
for dir in "$(cd "$source" && pwd -P)" "$(cd "$build" && pwd -P)"; do
  found="$(grep -rlF -- "$dir" "$p" 2>/dev/null)"
  [ -z "$found" ] || fail "these installed files name $dir: $found"
done

# The desktop entry starts a program of the prefix; the entry and the metadata validate.
exec_line="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$p/share/applications/org.quelon34.Quelon34.desktop" | head -1)"
[ -x "$p/bin/$exec_line" ] || fail "the desktop entry starts '$exec_line', which is not in bin/"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$p/share/applications/org.quelon34.Quelon34.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$p/share/metainfo/org.quelon34.Quelon34.metainfo.xml" >"$work/as.log" 2>&1 \
    || { cat "$work/as.log"; fail "appstreamcli validate"; }
fi

# The moved engine plays the moved demo, with its own pictures, and finds no game beside it.
"$p/bin/quelon34" --headless --until 3000 --dump "$work/dump.json" >"$work/run.out" 2>"$work/run.err"
status=$?
[ "$status" -eq 0 ] || { cat "$work/run.err"; fail "the headless run ended with $status"; }
base="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["directories"]["base"])' "$work/dump.json" 2>/dev/null)"
[ "$base" = "$p/share/quelon34/demo/0/" ] || fail "the run played '$base', not the moved demo"
if grep -q "placeholder" "$work/run.err"; then cat "$work/run.err"; fail "the version page's pictures were not found"; fi
"$p/bin/qtool" --version >/dev/null || fail "qtool --version"
"$p/bin/quelon34-update" --help >/dev/null || fail "quelon34-update --help"

[ "$failures" -eq 0 ] && echo "the installed tree is complete and runs from its new place"
exit $(( failures > 0 ))
