#!/usr/bin/env bash
# Builds the engine and the bundled demo, then plays the demo in a window.
# Extra arguments go to the engine (for example --headless --until 5000).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/bootstrap.sh"
cmake --preset release -S "$here" >/dev/null
cmake --build "$here/build/release" --target quelon34 demo
exec "$here/build/release/bin/quelon34" "$@"
