#!/usr/bin/env bash
# Builds the release tree and makes the three Debian packages with CPack,
# then checks them with lintian:
#   quelon34        the engine and the updater (quelon34-update), the desktop
#                   entry, icons, AppStream metadata and manual pages
#   quelon34-tools  qtool
#   quelon34-demo   the demo game (architecture-independent)
# The packages land in build/packages/; install them with
#   apt-get install ./build/packages/quelon34_*.deb ./build/packages/quelon34-demo_*.deb
# Dependencies come from dpkg-shlibdeps. Lintian's errors fail the script; its
# warnings are printed. JOBS=N sets the parallel build jobs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/build/packages"
"$here/scripts/bootstrap.sh"

# The packaging tools are needed only here.
tools=(dpkg-dev lintian fakeroot file)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "make-packages: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake --preset release -S "$here" >/dev/null
cmake --build "$here/build/release" -j "${JOBS:-$(nproc)}"
rm -rf "$out"
mkdir -p "$out"
(cd "$here/build/release" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
rm -rf "$out/_CPack_Packages"

debs=("$out"/*.deb)
echo "make-packages: made"
for deb in "${debs[@]}"; do
  printf '  %s  (%s)\n' "${deb#"$here"/}" "$(dpkg-deb -f "$deb" Depends | cut -c1-100)"
done

# Lintian runs as a normal user where it can; as root it says so and goes on.
status=0
lintian --fail-on error --tag-display-limit 0 "${debs[@]}" >"$out/lintian.txt" 2>&1 || status=$?
if [ -s "$out/lintian.txt" ]; then
  echo "make-packages: lintian says"
  sed 's/^/  /' "$out/lintian.txt"
fi
if [ "$status" -ne 0 ]; then
  echo "make-packages: lintian reports errors" >&2
  exit 1
fi
echo "make-packages: lintian reports no error"
