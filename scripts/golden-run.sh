#!/usr/bin/env bash
# Records a headless tour of the demo (screenshots every two seconds, the dump
# and the audio) into a folder, so that two builds can be compared byte for byte:
#   scripts/golden-run.sh build/release OUT_DIR [ENGINE OPTION]...
# Options after the folder go to the engine as well (for example --speech-log
# FILE or --text-out FILE.jsonl, which must leave the run as it is).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: golden-run.sh BUILD_DIR OUT_DIR}"
out="${2:?usage: golden-run.sh BUILD_DIR OUT_DIR}"
mkdir -p "$out"
shots=()
for ms in $(seq 1000 2000 121000); do shots+=(--screenshot "$ms:$out/shot_$ms.png"); done
"$build/bin/quelon34" --headless --game "$build/demo/install/0" \
  --registry "$build/demo/install/registry.reg" \
  --events "$here/tests/golden/demo_tour.events" --until 122000 \
  "${shots[@]}" --dump "$out/dump.json" --audio "$out/audio.wav" "${@:3}" 2>"$out/stderr.txt" || echo "exit $?" >>"$out/stderr.txt"
