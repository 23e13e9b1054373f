#!/usr/bin/env bash
# Compares a golden run (scripts/golden-run.sh) with a reference folder byte for
# byte. The dump and stderr name the build's own folders; those paths are
# replaced by a placeholder on both sides before the comparison.
#   scripts/golden-compare.sh REFERENCE_DIR RUN_DIR
set -euo pipefail
ref="${1:?usage: golden-compare.sh REFERENCE_DIR RUN_DIR}"
run="${2:?usage: golden-compare.sh REFERENCE_DIR RUN_DIR}"
differ=0
for f in "$ref"/*; do
  name="$(basename "$f")"
  if [ ! -e "$run/$name" ]; then echo "missing: $name"; differ=1; continue; fi
  if cmp -s "$f" "$run/$name"; then continue; fi
  case "$name" in
    dump.json|stderr.txt)
      norm() { sed -E -e "s#$1#<out>#g" -e 's#"/[^"]*/build/release/demo/install/#"<build>/demo/install/#g' "$2"; }
      if cmp -s <(norm "$ref" "$f") <(norm "$run" "$run/$name"); then
        echo "same but for paths: $name"; continue
      fi ;;
  esac
  echo "differs: $name"; differ=1
done
[ "$differ" = 0 ] && echo "identical: $(ls "$ref" | wc -l) files"
exit "$differ"
