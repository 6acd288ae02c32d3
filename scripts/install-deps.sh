#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12; safe to run again.
set -euo pipefail

# wine32 runs the product where the machine runs 32-bit programs; wine64 runs
# its x86-64 twin where it does not (tests/wine/wine_env.sh tries which).
# Both install on either kind of machine.
need=(cmake ninja-build g++ python3 zlib1g-dev libgtest-dev googletest
      mingw-w64 g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev
      clang libclang-rt-14-dev
      wine wine32 wine64 xvfb xdotool x11-apps imagemagick liblnk-utils fonts-wqy-microhei
      locales unzip)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

update=no

# wine32 is an i386 package.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  update=yes
fi

# Source lines: both builds take minizip from Debian's zlib source package
# (scripts/fetch-minizip.sh). They go into a file of our own, derived from
# the system's own lines of Debian's archive; the system's lists stay as they
# are, and a suite that already has its source lines gets none from us.
own=/etc/apt/sources.list.d/zorvane-sources.sources

# Every line of the system's lists as "type uri suite components signed-by".
system_entries() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '
      /^[ \t]*(deb|deb-src)[ \t]/ {
        type = $1; i = 2; key = "-"
        if ($2 ~ /^\[/) {
          for (; i <= NF; i++) {
            if ($i ~ /signed-by=/) { key = $i; sub(/.*signed-by=/, "", key); sub(/\]$/, "", key) }
            if ($i ~ /\]$/) { i++; break }
          }
        }
        comps = ""
        for (j = i + 2; j <= NF && $j !~ /^#/; j++) comps = comps (comps ? "," : "") $j
        print type, $i, $(i + 1), (comps ? comps : "-"), key
      }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$own" ] || continue
    awk '
      function flush(   t, u, s, nt, nu, ns, a, b, c) {
        if (types != "" && tolower(enabled) != "no") {
          nt = split(types, t, " "); nu = split(uris, u, " "); ns = split(suites, s, " ")
          gsub(/ +/, ",", comps)
          for (a = 1; a <= nt; a++) for (b = 1; b <= nu; b++) for (c = 1; c <= ns; c++)
            print t[a], u[b], s[c], (comps != "" ? comps : "-"), (key != "" ? key : "-")
        }
        types = uris = suites = comps = key = enabled = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ || /^[ \t]/ { next }
      {
        field = tolower($1); value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
        if (field == "types:") types = value
        else if (field == "uris:") uris = value
        else if (field == "suites:") suites = value
        else if (field == "components:") comps = value
        else if (field == "signed-by:" && value != "") key = value
        else if (field == "enabled:") enabled = value
      }
      END { flush() }' "$f"
  done
}

# The deb-src entries that Debian's archive lines lack, in deb822 form.
wanted_sources() {
  system_entries | awk '
    $2 !~ /\/debian(-security)?\/?$/ { next }
    $1 == "deb-src" { covered[$2 " " $3] = 1; next }
    $1 == "deb" && !(($2 " " $3) in seen) { seen[$2 " " $3] = 1; order[++n] = $0 }
    END {
      for (i = 1; i <= n; i++) {
        split(order[i], e, " ")
        if ((e[2] " " e[3]) in covered) continue
        gsub(/,/, " ", e[4])
        printf "%sTypes: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", (out++ ? "\n" : ""), e[2], e[3], e[4]
        if (e[5] != "-") printf "Signed-By: %s\n", e[5]
      }
    }'
}

wanted="$(wanted_sources)"
[ -z "$wanted" ] || wanted="$(printf '%s\n' \
  "# Source lines for scripts/fetch-minizip.sh, written by scripts/install-deps.sh." "$wanted")"
current="$(cat "$own" 2>/dev/null || true)"
if [ "$wanted" != "$current" ]; then
  if [ -n "$wanted" ]; then
    printf '%s\n' "$wanted" | $sudo tee "$own" >/dev/null
  elif [ -f "$own" ]; then
    $sudo rm -f "$own"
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

# The unpacking's Wine test runs Wine in a Chinese locale, so that Wine's
# ANSI code page is 936 and a shell link's local path keeps its Chinese
# characters. localedef adds it to the system's compiled locales; the
# list of locales to build in /etc stays as it is.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

# minizip's sources, for both builds (cmake/minizip.cmake looks for them).
"$(dirname "$0")/fetch-minizip.sh"
