#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12; safe to run again.
set -euo pipefail

# wine32 runs the product where the machine runs 32-bit programs; wine64 runs
# its x86-64 twin where it does not (tests/wine/wine_env.sh tries which).
# Both install on either kind of machine.
need=(cmake ninja-build g++ python3 pkg-config zlib1g-dev libminizip-dev libgtest-dev googletest
      mingw-w64 g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev
      wine wine32 wine64 xvfb xdotool x11-apps imagemagick liblnk-utils fonts-wqy-microhei)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

update=no

# wine32 is an i386 package.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  update=yes
fi

# Source lines: the cross build takes minizip from Debian's zlib source
# package (scripts/fetch-minizip.sh).
if ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
  elif [ -f /etc/apt/sources.list ]; then
    $sudo sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee -a /etc/apt/sources.list >/dev/null
  fi
  update=yes
fi

missing=()
for pkg in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] || update=yes

# An apt that never saw the source lists knows no source package either.
if [ "$update" = no ] && ! apt-cache showsrc zlib 2>/dev/null | grep -q '^Package: zlib'; then
  update=yes
fi

if [ "$update" = yes ]; then
  $sudo apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
