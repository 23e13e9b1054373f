#!/usr/bin/env bash
# Draws the demo's pictures with ImageMagick and turns them into game files
# with qtool: backgrounds and characters (MCG/*.mcg), masks (MSK/*.msk) and the
# system image (QUELON34.MCG) built from its parts.
#   make_art.sh QTOOL CONVERT WORK_DIR DISC0_DIR
set -euo pipefail
qtool="$1"; convert="$2"; work="$3"; disc0="$4"
mkdir -p "$work" "$disc0/MCG" "$disc0/MSK"
cd "$work"

# --- Backgrounds (opaque, 640x480; one wide panorama) -------------------------
"$convert" -size 640x480 gradient:'#3060B0-#B0D8F8' \
  -fill '#F8F0A0' -draw 'circle 520,90 520,135' \
  -fill '#3A8A3A' -draw 'ellipse 200,520 420,170 0,360' \
  -fill '#2F7A30' -draw 'ellipse 580,540 300,150 0,360' bg_day.png
"$convert" -size 640x480 xc:'#806048' \
  -fill '#A08060' -draw 'rectangle 0,360 640,480' \
  -fill '#C0E0F8' -draw 'rectangle 360,60 580,250' \
  -fill none -stroke '#503020' -strokewidth 8 \
  -draw 'rectangle 360,60 580,250' -draw 'line 470,60 470,250' -draw 'line 360,155 580,155' bg_room.png
stars=""
for i in $(seq 0 59); do stars="$stars point $(( (i * 97) % 640 )),$(( (i * 53) % 300 ))"; done
"$convert" -size 640x480 gradient:'#000010-#203060' -fill white -draw "$stars" \
  -fill '#F0F0D0' -draw 'circle 120,90 120,125' -fill '#000010' -draw 'circle 135,80 135,112' bg_night.png
towers=""
for i in $(seq 0 15); do x=$(( i * 80 + 10 )); h=$(( 120 + (i * 37) % 160 )); towers="$towers rectangle $x,$(( 480 - h )) $(( x + 60 )),480"; done
"$convert" -size 1280x480 gradient:'#F0A060-#402050' -fill '#201830' -draw "$towers" bg_wide.png

# --- Characters with alpha: soft-edged silhouettes -----------------------------
"$convert" -size 280x440 xc:'#F0C8B000' \
  -fill '#F0C8B0' -draw 'ellipse 140,85 58,68 0,360' \
  -fill '#4060C0' -draw 'roundrectangle 45,150 235,440 50,50' \
  -channel A -blur 0x3 +channel chr_haru.png
"$convert" -size 280x440 xc:'#F8D8C800' \
  -fill '#F8D8C8' -draw 'ellipse 140,85 55,65 0,360' \
  -fill '#C04070' -draw 'polygon 140,140 250,440 30,440' \
  -channel A -blur 0x3 +channel chr_yuki.png

# --- Snow flakes ----------------------------------------------------------------
"$convert" -size 6x6 xc:'#FFFFFF00' -fill white -draw 'circle 3,3 3,4' -channel A -blur 0x1 +channel snow_s.png
"$convert" -size 10x10 xc:'#FFFFFF00' -fill white -draw 'circle 5,5 5,7' -channel A -blur 0x1 +channel snow_m.png
"$convert" -size 16x16 xc:'#FFFFFF00' -fill white -draw 'circle 8,8 8,12' -channel A -blur 0x2 +channel snow_l.png

for p in bg_day:BG_DAY bg_room:BG_ROOM bg_night:BG_NIGHT bg_wide:BG_WIDE; do
  "$qtool" mcg encode "${p%%:*}.png" -o "$disc0/MCG/${p##*:}.mcg"
done
for p in chr_haru:CHR_HARU chr_yuki:CHR_YUKI snow_s:SNOW_S snow_m:SNOW_M snow_l:SNOW_L; do
  "$qtool" mcg encode "${p%%:*}.png" -o "$disc0/MCG/${p##*:}.mcg" --crop
done

# --- Title, save and load screens -------------------------------------------------
font="IPAGothic"
"$convert" bg_night.png -font "$font" -fill '#F0F0FF' -pointsize 56 -gravity north \
  -annotate +0+60 'QUELON34' -pointsize 28 -annotate +0+130 'デモ' title.png
for kind in save:セーブ load:ロード; do
  frames=""
  for xy in 80,88 400,88 80,268 400,268; do
    x=${xy%,*}; y=${xy#*,}
    frames="$frames rectangle $((x - 3)),$((y - 3)) $((x + 162)),$((y + 122))"
  done
  seps=""
  for xy in 80,88 400,88 80,268 400,268; do
    x=${xy%,*}; y=${xy#*,}
    seps="$seps text $((x + 16 + 25)),$((y + 124 + 14)) '/' text $((x + 16 + 110)),$((y + 124 + 14)) ':'"
  done
  "$convert" -size 640x480 gradient:'#101830-#283860' \
    -font "$font" -fill '#E8ECFF' -pointsize 30 -draw "text 40,52 '${kind#*:}'" \
    -fill '#0A1020' -stroke '#8090C0' -strokewidth 2 -draw "$frames" \
    -stroke none -fill '#C0C8E8' -pointsize 16 -draw "$seps" \
    -fill '#203060' -stroke '#8090C0' -draw 'roundrectangle 500,416 619,455 8,8' \
    -stroke none -fill '#E8ECFF' -pointsize 20 -draw "text 540,443 '戻る'" \
    -fill '#8090C0' -pointsize 14 -draw "text 40,470 'クリックでスロットを選ぶ、右クリックで戻る'" "sys_${kind%%:*}.png"
done
for d in 0 1 2 3 4 5 6 7 8 9; do
  "$convert" -size 12x16 xc:'#00000000' -font "$font" -fill '#E8ECFF' -pointsize 16 -gravity center \
    -annotate +0+0 "$d" "dg$d.png"
done
"$qtool" mcg encode title.png -o "$disc0/MCG/TITLE.mcg"
"$qtool" mcg encode sys_save.png -o "$disc0/MCG/SYS_SAVE.mcg"
"$qtool" mcg encode sys_load.png -o "$disc0/MCG/SYS_LOAD.mcg"
for d in 0 1 2 3 4 5 6 7 8 9; do "$qtool" mcg encode "dg$d.png" -o "$disc0/MCG/DG$d.mcg"; done

# --- Masks ------------------------------------------------------------------------
"$qtool" mask make left-right -o "$disc0/MSK/WIPE_LR.msk"
"$qtool" mask make right-left -o "$disc0/MSK/WIPE_RL.msk"
"$qtool" mask make top-bottom -o "$disc0/MSK/WIPE_TB.msk"
"$qtool" mask make iris -o "$disc0/MSK/IRIS.msk"
"$qtool" mask make blinds --count 12 -o "$disc0/MSK/BLINDS.msk"
"$qtool" mask make diagonal -o "$disc0/MSK/DIAGONAL.msk"
"$qtool" mask make random --count 8 --seed 34 -o "$disc0/MSK/DISSOLVE.msk"

# --- System image parts (positions match the layout block of the game data) -------
# Wait cursor: 8 cells of 20x20 at the top left, a triangle that brightens and fades.
cells=()
for i in 0 1 2 3 4 5 6 7; do
  v=$(( 120 + 135 * (i < 4 ? i : 7 - i) / 3 )); x=$(( i * 20 ))
  cells+=(-fill "rgb($v,$v,255)" -draw "polygon $(( x + 4 )),6 $(( x + 16 )),6 $(( x + 10 )),16")
done
"$convert" -size 160x20 xc:none "${cells[@]}" wait_cursor.png
# Name box: left end, right end and a middle piece that is repeated. The ends
# are the two halves of one rounded box, so they meet without a seam; the
# middle is cut from the straight stretch of a wider box drawn the same way, so
# its border rows are the ends' own, pixel for pixel.
"$convert" -size 40x28 xc:none -fill '#203060C0' -stroke '#C0D8FF' -strokewidth 2 \
  -draw 'roundrectangle 1,1 18,26 6,6' \
  \( -size 20x28 xc:none -fill '#203060C0' -stroke '#C0D8FF' -strokewidth 2 \
     -draw 'roundrectangle -20,1 39,26 6,6' \) -geometry +20+0 -composite name_box.png
# Panels: drag grip, backlog back (plain, pressed), backlog forward (plain, pressed).
"$convert" -size 200x20 xc:none -fill '#203060C0' -stroke '#C0D8FF' \
  -draw 'roundrectangle 0,0 39,19 4,4' -draw 'roundrectangle 40,0 79,19 4,4' \
  -draw 'roundrectangle 120,0 159,19 4,4' \
  -fill '#C0D8FF' -draw 'roundrectangle 80,0 119,19 4,4' -draw 'roundrectangle 160,0 199,19 4,4' \
  -stroke none -fill '#C0D8FF' -draw 'rectangle 10,6 29,7' -draw 'rectangle 10,12 29,13' \
  -draw 'polygon 52,10 66,4 66,16' -draw 'polygon 148,10 134,4 134,16' \
  -fill '#203060' -draw 'polygon 92,10 106,4 106,16' -draw 'polygon 188,10 174,4 174,16' panels.png
# Choice bars: a plain and a highlighted one, each 33x32.
"$convert" -size 33x32 xc:none -fill '#102040D0' -stroke '#8090C0' -draw 'roundrectangle 0,0 32,31 10,10' bar_a.png
"$convert" -size 33x32 xc:none -fill '#4060C0E0' -stroke '#E0E8FF' -draw 'roundrectangle 0,0 32,31 10,10' bar_b.png
# The window frame: a border around a transparent middle (the background colour is drawn by the engine).
"$convert" -size 540x108 xc:none -fill none -stroke '#C0D8FF' -strokewidth 3 \
  -draw 'roundrectangle 2,2 537,105 14,14' -stroke '#6080C0' -strokewidth 1 \
  -draw 'roundrectangle 7,7 532,100 10,10' frame.png

"$qtool" sysimage build -o "$disc0/QUELON34.MCG" \
  0,0:wait_cursor.png 0,24:name_box.png 40,24:panels.png 0,60:bar_a.png 0,100:bar_b.png 0,372:frame.png
