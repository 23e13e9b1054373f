#!/usr/bin/env bash
# Builds the engine and the bundled demo, then plays the demo in a window.
# Extra arguments go to the engine (for example --headless --until 5000); the
# demo is named with --game unless they name a game themselves.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/bootstrap.sh"
cmake --preset release -S "$here" >/dev/null
cmake --build "$here/build/release" --target quelon34 demo
game=(--game "$here/build/release/demo/install/0")
for a in "$@"; do
  case "$a" in --game|--game=*|--play|--play=*|--list|--add|--add=*|--help|--version) game=() ;; esac
done
exec "$here/build/release/bin/quelon34" "${game[@]}" "$@"
