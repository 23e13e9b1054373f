#!/usr/bin/env bash
# Makes the demo's movies from its own pictures, as MPEG-1 video with MPEG
# audio in an MPEG system stream (the format games of the time shipped):
#   OPENING.MPG  3 s: the title picture fades in with a slow zoom to a chime
#   MENU.MPG     2 s, loops: the night sky sways behind Yuki to a soft chord
# Usage: make_movies.sh FFMPEG PICTURES_DIR MOV_DIR
set -euo pipefail
ffmpeg=$1
pictures=$2
out=$3
mkdir -p "$out"
run() { "$ffmpeg" -nostdin -v error -y "$@"; }
mpeg() { echo -c:v mpeg1video -b:v "$1" -c:a mp2 -b:a 128k -ac 2 -f mpeg; }

chime="0.25*sin(2*PI*523.25*t)*exp(-1.2*t)"
chime+="+0.2*sin(2*PI*659.25*t)*exp(-1.2*(t-0.5))*gte(t\,0.5)"
chime+="+0.2*sin(2*PI*784*t)*exp(-1.2*(t-1))*gte(t\,1)"
run -loop 1 -framerate 30 -i "$pictures/title.png" -f lavfi -i "aevalsrc=$chime:s=44100:d=3" -t 3 \
    -vf "zoompan=z='1+0.0012*on':x='iw/2-(iw/zoom/2)':y='ih/2-(ih/zoom/2)':d=1:s=640x480:fps=30,fade=in:st=0:d=0.6,fade=out:st=2.4:d=0.6,format=yuv420p" \
    $(mpeg 1800k) "$out/OPENING.MPG"

# Every motion and the chord repeat after 2 s, so the loop has no seam.
chord="0.12*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*t/2))+0.08*sin(2*PI*330*t)"
run -loop 1 -framerate 30 -i "$pictures/bg_night.png" -loop 1 -framerate 30 -i "$pictures/chr_yuki.png" \
    -f lavfi -i "aevalsrc=$chord:s=44100:d=2" -t 2 \
    -filter_complex "[0]scale=720:540,crop=640:480:x='40+40*sin(2*PI*t/2)':y='30+30*cos(2*PI*t/2)'[bg];[bg][1]overlay=x='(W-w)/2':y='H-h+6*sin(2*PI*t)',format=yuv420p[v]" \
    -map "[v]" -map 2:a $(mpeg 1500k) "$out/MENU.MPG"
