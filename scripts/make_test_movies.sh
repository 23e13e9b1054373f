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
# The codecs and containers of the original platform's media playback, 1 s
# each with the tone: Windows Media (WMV 7/8 with WMA 1/2 in ASF), AVI with
# Motion JPEG and with MPEG-4 part 2, an MPEG-2 program stream, and QuickTime
# with Cinepak.
run -f lavfi -i "$(counter 160x120 1)" -f lavfi -i "$(tone 1 22050)" -c:v wmv1 -q:v 4 -c:a wmav1 -f asf asf_wmv1.wmv
run -f lavfi -i "$(counter 160x120 1)" -f lavfi -i "$(tone 1 22050)" -c:v wmv2 -q:v 4 -c:a wmav2 -f asf asf_wmv2.wmv
run -f lavfi -i "$(counter 160x120 1)" -f lavfi -i "$(tone 1 22050)" -c:v mjpeg -q:v 3 -c:a pcm_u8 avi_mjpeg.avi
run -f lavfi -i "$(counter 160x120 1)" -f lavfi -i "$(tone 1 22050)" -c:v mpeg4 -q:v 3 -c:a adpcm_ima_wav avi_mpeg4.avi
run -f lavfi -i "$(counter 160x120 1)" -f lavfi -i "$(tone 1 44100)" -c:v mpeg2video -q:v 2 -c:a mp2 -f vob mpeg2_ps.mpg
run -f lavfi -i "$(counter 160x120 1)" -f lavfi -i "$(tone 1 22050)" -c:v cinepak -c:a pcm_s16be -f mov mov_cinepak.mov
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

# Files that claim more than a movie may have; the decoder refuses them before
# FFmpeg allocates what they claim. Most are small movies whose header is then
# rewritten: put32 FILE OFFSET VALUE writes a 32-bit little-endian number, and
# tag_at FILE TAG N gives the offset of the Nth chunk TAG (the AVI header's
# avih holds the picture size at +40, a video strf at +12; a sound strf its
# channels at +10 and its rate at +12).
put32() {
  local v=$3
  printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
put16() {
  local v=$3
  printf "$(printf '\\%03o\\%03o' $((v & 255)) $((v >> 8 & 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
tag_at() { grep -obUa "$2" "$1" | sed -n "$3p" | cut -d: -f1; }
picture_size() {  # FILE WIDTH HEIGHT
  local avih strf
  avih=$(tag_at "$1" avih 1) strf=$(tag_at "$1" strf 1)
  put32 "$1" $((avih + 40)) "$2"; put32 "$1" $((avih + 44)) "$3"
  put32 "$1" $((strf + 12)) "$2"; put32 "$1" $((strf + 16)) "$3"
}
# A small Cinepak movie claiming 16000x16000 pictures (FFmpeg would allocate
# 768 MB a picture), and one over the pixel bound with both sides within it.
cp avi_cinepak.avi huge_picture.avi; picture_size huge_picture.avi 16000 16000
cp avi_cinepak.avi many_pixels.avi; picture_size many_pixels.avi 4096 2164
# Really 4100 pixels wide, and the widest a movie may be.
run -f lavfi -i "color=c=black:s=4100x16:r=30:d=0.1" -c:v msvideo1 -pix_fmt rgb555le too_wide.avi
run -f lavfi -i "color=c=black:s=4096x16:r=30:d=0.1" -c:v msvideo1 -pix_fmt rgb555le widest.avi
# Sound at 134 MHz (the resampler would take half a gigabyte and seconds per
# piece), at 2 GHz (2.6 GB), at 1 Hz, and in 64 channels.
cp avi_cinepak.avi sound_rate_high.avi; put32 sound_rate_high.avi $(($(tag_at sound_rate_high.avi strf 2) + 12)) 134228753
cp avi_cinepak.avi sound_rate_huge.avi; put32 sound_rate_huge.avi $(($(tag_at sound_rate_huge.avi strf 2) + 12)) 2000000000
cp avi_cinepak.avi sound_rate_low.avi; put32 sound_rate_low.avi $(($(tag_at sound_rate_low.avi strf 2) + 12)) 1
cp avi_msvideo1.avi sound_channels.avi; put16 sound_channels.avi $(($(tag_at sound_channels.avi strf 2) + 10)) 64
# 65 sound streams beside the pictures.
run -f lavfi -i "color=c=black:s=32x24:r=10:d=0.1" -f lavfi -i "sine=duration=0.1:sample_rate=8000" \
    $(for _ in $(seq 65); do echo -map 1:a; done) -map 0:v -c:v msvideo1 -pix_fmt rgb555le -c:a pcm_u8 many_streams.mkv
# Two seconds of sound at 48 kHz in one packet: 88,200 frames at 44.1 kHz, given in pieces.
run -f lavfi -i "color=c=black:s=32x24:r=1:d=2" -f lavfi -i "sine=frequency=440:duration=2:sample_rate=48000" \
    -af asetnsamples=n=96000 -c:v msvideo1 -pix_fmt rgb555le -c:a pcm_s16le long_sound_packet.mkv
