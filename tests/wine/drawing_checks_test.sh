#!/usr/bin/env bash
# What the Windows backend draws, pixel by pixel: runs drawing_checks.exe
# (each kind of control in each look within its reach, strips painted as
# the whole, the pictures decoded whole) with the carried pictures, in a
# fresh Wine prefix of its own on a virtual screen (the fonts are found
# through the screen's device context).
#
#   drawing_checks_test.sh --exe drawing_checks.exe --header header.jpg \
#       --finish finish.png --work DIR
#
# Everything it makes stays in DIR (prefix, output, logs). It ends only what
# it started.
set -uo pipefail

while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --header) header_picture="$2"; shift 2 ;;
    --finish) finish_picture="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
: "${exe:?--exe}" "${header_picture:?--header}" "${finish_picture:?--finish}" "${work:?--work}"

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/wine_env.sh"
trap wine_env_stop EXIT
wine_env_use "$exe" "$work/prefix" || exit 1
wine_env_describe "$exe"
wine_env_start_screen 1920x1080 "$work" || exit 1
wine_env_make_prefix "$work/wineboot.log" || exit 1

# Paths as Wine's drive Z: (the Unix root) names them.
windows_path() { local path; path=$(realpath "$1"); echo "Z:${path//\//\\}"; }
"$WINELOADER" "$exe" "$(windows_path "$header_picture")" "$(windows_path "$finish_picture")" \
  >"$work/output.txt" 2>"$work/wine.log"
code=$?
cat "$work/output.txt"
[ "$code" -eq 0 ] || { echo "drawing_checks.exe ended with $code (see $work/wine.log)"; exit 1; }
