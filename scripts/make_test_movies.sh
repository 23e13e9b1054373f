#!/usr/bin/env bash
# Makes the small movies the tests play, with Debian's ffmpeg program.
# Every frame is one flat colour that carries its own number n:
#   red = (n mod 8) * 32 + 16, green = (n div 8 mod 8) * 32 + 16, blue = 128.
# Usage: make_test_movies.sh FFMPEG OUTDIR
set -euo pipefail
ffmpeg=$1
out=$2
mkdir -p "$out"
cd "$out"
number="geq=r='mod(N,8)*32+16':g='mod(floor(N/8),8)*32+16':b='128'"
run() { "$ffmpeg" -nostdin -v error -y "$@"; }
counter() { echo "color=c=black:s=$1:r=30:d=$2,format=rgb24,$number"; }
tone() { echo "sine=frequency=440:duration=$1:sample_rate=$2"; }

# MPEG-1 video with MPEG audio layer II in an MPEG-1 system stream: 2 s at 30 fps.
run -f lavfi -i "$(counter 320x240 2)" -f lavfi -i "$(tone 2 44100)" \
    -c:v mpeg1video -q:v 2 -g 15 -c:a mp2 -b:a 128k -f mpeg counter.mpg
# The same, 0.5 s long, for loops.
run -f lavfi -i "$(counter 320x240 0.5)" -f lavfi -i "$(tone 0.5 44100)" \
    -c:v mpeg1video -q:v 2 -g 15 -c:a mp2 -b:a 128k -f mpeg short.mpg
# AVI with MS-Video-1 and PCM, and with Cinepak and MS ADPCM.
run -f lavfi -i "$(counter 160x120 1)" -f lavfi -i "$(tone 1 22050)" \
    -c:v msvideo1 -pix_fmt rgb555le -c:a pcm_s16le avi_msvideo1.avi
run -f lavfi -i "$(counter 160x120 1)" -f lavfi -i "$(tone 1 22050)" \
    -c:v cinepak -c:a adpcm_ms avi_cinepak.avi
# A wide movie (4:1) without sound: black bars above and below.
run -f lavfi -i "$(counter 320x80 1)" -c:v mpeg1video -q:v 2 -f mpeg wide.mpg
# 640x480 at 30 fps, 10 s, for the playback figures.
run -f lavfi -i "testsrc2=s=640x480:r=30:d=10" -f lavfi -i "$(tone 10 44100)" \
    -c:v mpeg1video -b:v 2500k -c:a mp2 -b:a 192k -f mpeg vga.mpg

# Files that name other files or the network, dressed as movies: an HLS
# playlist with a segment on the network, one with a segment beside it, a
# concat script naming a real movie, a URL in a text file.
printf '#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nhttp://127.0.0.1:9/movie.ts\n#EXT-X-ENDLIST\n' > playlist.mpg
printf '#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nclip.ts\n#EXT-X-ENDLIST\n' > playlist_local.mpg
printf 'ffconcat version 1.0\nfile counter.mpg\n' > concat.mpg
printf 'http://127.0.0.1:9/movie.mpg\n' > url.mpg
printf 'not a movie at all\n' > text.mpg
