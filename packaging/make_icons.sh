#!/usr/bin/env bash
# Makes the program's icon in the hicolor sizes from the version page's
# picture: the crescent moon over the night sky, cut square and scaled.
#   make_icons.sh CONVERT VERSION_PNG OUT_DIR
# writes OUT_DIR/NxN/quelon34.png for each size; the same input gives the same files.
set -euo pipefail
convert="$1"; picture="$2"; out="$3"
png=(-depth 8 -strip -define png:exclude-chunks=date,time,tIME -define png:compression-level=9)
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$out/${size}x${size}"
  # The moon sits at (470, 78) of the 568x288 picture; a 200-pixel square at x 366
  # around it keeps a few stars and the top of the horizon's glow.
  "$convert" "$picture" -crop 200x200+366+0 +repage -filter Lanczos -resize "${size}x${size}" \
    "${png[@]}" "PNG32:$out/${size}x${size}/quelon34.png"
done
