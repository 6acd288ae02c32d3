#!/usr/bin/env bash
# Fetches Debian's zlib source package, which holds minizip, into a folder of
# the build (never into the repository). The cross build compiles minizip's
# reader from it against Debian's libz-mingw-w64-dev.
#
#   scripts/fetch-minizip.sh DEST
#
# Leaves the unpacked tree at DEST/zlib (DEST/zlib/contrib/minizip/unzip.c).
# The version is pinned so that every machine builds the same code; it needs
# the deb-src lines that scripts/install-deps.sh enables.
set -euo pipefail

version="${ZORVANE_ZLIB_SOURCE_VERSION:-1:1.2.13.dfsg-1}"

dest="${1:?usage: fetch-minizip.sh DEST}"
tree="$dest/zlib"
stamp="$tree/.zorvane-source-version"

if [ -f "$tree/contrib/minizip/unzip.c" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; then
  exit 0
fi

mkdir -p "$dest"
work="$(mktemp -d "$dest/fetch.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# As root, apt downloads as its own user, who must be able to write here.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
  chown _apt "$work"
fi
(cd "$work" && apt-get source -qq "zlib=$version" >/dev/null) || {
  echo "fetch-minizip: 'apt-get source zlib=$version' failed;" \
       "run scripts/install-deps.sh (it enables the deb-src lines) and try again" >&2
  exit 1
}

unpacked="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'zlib-*' | head -n1)"
if [ -z "$unpacked" ] || [ ! -f "$unpacked/contrib/minizip/unzip.c" ]; then
  echo "fetch-minizip: no contrib/minizip in the zlib source package" >&2
  exit 1
fi

rm -rf "$tree"
mv "$unpacked" "$tree"
echo "$version" > "$stamp"
echo "fetch-minizip: zlib $version sources in $tree"
