#!/usr/bin/env bash
# Draws the engine's own two pictures of the option dialog's version page with
# ImageMagick, at twice their size on the page so that they stay sharp when the
# dialog is drawn larger:
#   version.png  the program's name and version (the page's picture, 284x144)
#   banner.png   the button that opens the demo's web site (208x48)
#   make_pictures.sh CONVERT OUT_DIR VERSION
# The output is the same for the same inputs: no dates or other chunks are stored.
set -euo pipefail
convert="$1"; out="$2"; version="$3"
mkdir -p "$out"
font="DejaVu-Sans"
bold="DejaVu-Sans-Bold"
png=(-depth 8 -strip -define png:exclude-chunks=date,time,tIME -define png:compression-level=9)

# The version picture: a night-blue sky with a soft moon, the name and the version.
stars=""
for i in $(seq 0 39); do stars="$stars point $(( (i * 131) % 568 )),$(( (i * 71) % 200 ))"; done
"$convert" -size 568x288 gradient:'#101838-#3A5A9A' \
  -fill '#C8D8F8' -draw "$stars" \
  -fill '#F4EEC8' -draw 'circle 470,78 470,120' -fill '#1A2850' -draw 'circle 488,68 488,104' \
  -fill '#203058' -draw 'rectangle 0,236 568,288' \
  -fill none -stroke '#6A88C8' -strokewidth 2 -draw 'line 40,196 330,196' -stroke none \
  -font "$bold" -pointsize 60 -fill '#F8F8FF' -annotate +40+160 'quelon34' \
  -font "$font" -pointsize 22 -fill '#C8D8F8' -annotate +42+226 "version ${version}" \
  -font "$font" -pointsize 17 -fill '#9AB0E0' -annotate +42+272 'a visual-novel engine for Linux' \
  "${png[@]}" "PNG24:$out/version.png"

# The banner: a bright button saying where it leads.
"$convert" -size 416x96 gradient:'#FFF4D8-#F0C070' \
  -fill none -stroke '#A06820' -strokewidth 3 -draw 'roundrectangle 2,2 413,93 14,14' -stroke none \
  -fill '#C05030' -draw 'polygon 360,30 392,48 360,66' \
  -font "$bold" -pointsize 30 -fill '#503010' -annotate +28+44 'quelon34 demo' \
  -font "$font" -pointsize 20 -fill '#704818' -annotate +28+76 'visit the web site' \
  "${png[@]}" "PNG24:$out/banner.png"
