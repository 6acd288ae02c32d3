#!/usr/bin/env bash
# The runtime's file operations on Windows itself: runs file_operations.exe
# (the tables that the runtime tests run on the simulated file system, and
# what only Windows has) in a fresh Wine prefix of its own (the Wine that the
# program's build needs, tests/wine/wine_env.sh), then reads
# back one shell link it wrote with lnkinfo. No screen is needed.
#
#   file_operations_test.sh --exe file_operations.exe --work DIR
#
# Everything it makes stays in DIR (prefix, files, output, log). It ends
# only the Wine server of its own prefix.
set -uo pipefail

while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
: "${exe:?--exe}" "${work:?--work}"

rm -rf "$work"
mkdir -p "$work/cases" "$work/home"
source "$(dirname "$0")/wine_env.sh"
wine_env_use "$exe" "$work/prefix" || exit 1
wine_env_describe "$exe"
export HOME="$work/home"

wine_env_hand_over "$work" || exit 1

cleanup() {
  local code=$?
  [ -d "$WINEPREFIX" ] && wine_env_run "$WINESERVER" -k >/dev/null 2>&1
  exit "$code"
}
trap cleanup EXIT

# The cases' folder as Wine's drive Z: (the Unix root) names it.
root="Z:${work//\//\\}\\cases"
wine_env_run "$WINELOADER" "$exe" "$root" >"$work/output.txt" 2>"$work/wine.log"
code=$?
cat "$work/output.txt"
[ "$code" -eq 0 ] || { echo "file_operations.exe ended with $code (see $work/wine.log)"; exit 1; }

# The link as another reader sees it.
link=$(find "$work/cases" -name Zorvane.lnk -print -quit)
info=$(lnkinfo "$link" 2>&1)
if grep -q "Description.*: Zorvane-Tessarine-辅助工具" <<<"$info" &&
   grep -q "Local path.*cases.Zorvane Program.Zorvane.exe" <<<"$info"; then
  echo "ok   lnkinfo reads the link's target and description"
else
  echo "FAIL lnkinfo reads another link:"
  echo "$info"
  exit 1
fi
