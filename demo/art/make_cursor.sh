#!/usr/bin/env bash
# The demo's animated cursor: an arrow with a twinkling star, four frames drawn
# by ImageMagick, made into CUR/QUELON32.ANI by qtool.
#   make_cursor.sh QTOOL CONVERT WORK_DIR OUT.ANI
set -euo pipefail
qtool="$1"; convert="$2"; work="$3"; out="$4"
mkdir -p "$work"
arrow="polygon 1,1 1,23 7,18 11,27 15,25 11,16 18,16"
colours=("#FFD700" "#FFA040" "#FF80C0" "#80E0FF")
sizes=(3 5 4 2)
frames=()
for i in 0 1 2 3; do
  s=${sizes[$i]}
  star="polygon 25,$((7 - s)) $((25 + 1)),6 $((25 + s)),7 $((25 + 1)),8 25,$((7 + s)) $((25 - 1)),8 $((25 - s)),7 $((25 - 1)),6"
  f="$work/cursor_$i.png"
  "$convert" -size 32x32 xc:none -stroke black -strokewidth 1 -fill white -draw "$arrow" \
    -stroke "#604000" -fill "${colours[$i]}" -draw "$star" "PNG32:$f"
  frames+=("$f")
done
"$qtool" cursor build "${frames[@]}" --rate 150 --hotspot 1,1 -o "$out"
