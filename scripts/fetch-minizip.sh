#!/usr/bin/env bash
# Fetches Debian's zlib source package, which holds minizip, into a folder
# outside the repository's sources. Both builds compile minizip's reader
# from it (cmake/minizip.cmake); scripts/install-deps.sh runs this.
#
#   scripts/fetch-minizip.sh [DEST]
#
# DEST defaults to $ZORVANE_DEPS_DIR, else build/_deps of the repository.
# Leaves the unpacked tree at DEST/zlib (DEST/zlib/contrib/minizip/unzip.c)
# and the version it came from in DEST/zlib/.zorvane-source-version.
#
# The pinned version comes first, so that every machine builds the same
# code. Once the mirror has moved on to a newer point release the pin is
# gone from it; then the newest version that apt knows and the mirror still
# serves is taken instead. It needs deb-src lines (scripts/install-deps.sh).
set -euo pipefail

pin="${ZORVANE_ZLIB_SOURCE_VERSION:-1:1.2.13.dfsg-1}"
repo="$(cd "$(dirname "$0")/.." && pwd)"
dest="${1:-${ZORVANE_DEPS_DIR:-$repo/build/_deps}}"
tree="$dest/zlib"
stamp="$tree/.zorvane-source-version"
have="$(cat "$stamp" 2>/dev/null || true)"
[ -f "$tree/contrib/minizip/unzip.c" ] || have=""

# Versions of the source package that apt knows, newest first.
offered() {
  local all=() i j t
  mapfile -t all < <(apt-cache showsrc zlib 2>/dev/null |
    awk '/^Package: /{p=$2} /^Version: /{if (p=="zlib") print $2}' | sort -u)
  # dpkg orders Debian versions; a plain sort does not.
  for ((i = 0; i < ${#all[@]}; i++)); do
    for ((j = i + 1; j < ${#all[@]}; j++)); do
      if dpkg --compare-versions "${all[j]}" gt "${all[i]}"; then
        t="${all[i]}"; all[i]="${all[j]}"; all[j]="$t"
      fi
    done
  done
  [ ${#all[@]} -eq 0 ] || printf '%s\n' "${all[@]}"
}

[ "$have" = "$pin" ] && exit 0

mapfile -t versions < <(offered)
candidates=()
for v in "${versions[@]}"; do [ "$v" = "$pin" ] && candidates+=("$pin"); done
for v in "${versions[@]}"; do [ "$v" = "$pin" ] || candidates+=("$v"); done
if [ ${#candidates[@]} -eq 0 ] && [ -z "$have" ]; then
  echo "fetch-minizip: apt knows no zlib source package;" \
       "run scripts/install-deps.sh (it adds the deb-src lines) and try again" >&2
  exit 1
fi

mkdir -p "$dest"
work="$(mktemp -d "$dest/fetch.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# As root, apt downloads as its own user, who must be able to write here.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
  chown _apt "$work"
fi

# The pin first, then newest to oldest; a tree already here of a version on
# the way is kept rather than fetched again.
fetched=""
for v in "${candidates[@]}"; do
  [ "$v" = "$have" ] && exit 0
  rm -rf "${work:?}"/*
  if (cd "$work" && apt-get source -qq "zlib=$v" >/dev/null 2>"$work/.log"); then
    fetched="$v"
    break
  fi
  echo "fetch-minizip: zlib $v is not available from the mirror" >&2
done
if [ -z "$fetched" ]; then
  if [ -n "$have" ]; then
    echo "fetch-minizip: keeping the zlib $have sources in $tree" >&2
    exit 0
  fi
  echo "fetch-minizip: no version of the zlib source package could be fetched" >&2
  cat "$work/.log" >&2 || true
  exit 1
fi

unpacked="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'zlib-*' | head -n1)"
if [ -z "$unpacked" ] || [ ! -f "$unpacked/contrib/minizip/unzip.c" ]; then
  echo "fetch-minizip: no contrib/minizip in the zlib source package $fetched" >&2
  exit 1
fi

rm -rf "$tree"
mv "$unpacked" "$tree"
echo "$fetched" > "$stamp"
[ "$fetched" = "$pin" ] || echo "fetch-minizip: the pinned $pin is gone; took $fetched" >&2
echo "fetch-minizip: zlib $fetched sources in $tree"
