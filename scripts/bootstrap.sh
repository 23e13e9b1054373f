#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# As root it runs apt-get; otherwise it prints the command to run and stops.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang pkg-config git
  libsdl2-dev libimgui-dev libfreetype-dev libfontconfig-dev
  libtomlplusplus-dev libpng-dev nlohmann-json3-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev ffmpeg strace
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev libclang-rt-14-dev
  libasound2-dev espeak-ng pulseaudio pulseaudio-utils libx11-dev libxtst-dev openbox
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth imagemagick help2man desktop-file-utils appstream
  fcitx5 fcitx5-mozc xdotool dbus-daemon dbus-bin
  libwebsocketpp-dev libasio-dev libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng
  python3-websockets xclip iproute2
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_log="$(mktemp)"
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$apt_log" 2>&1; then
  cat "$apt_log" >&2
  echo "bootstrap: the installation failed (output above)" >&2
  rm -f "$apt_log"
  exit 1
fi
rm -f "$apt_log"
echo "bootstrap: installed ${#missing[@]} packages"
