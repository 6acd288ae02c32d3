#!/usr/bin/env bash
# The runtime's file operations on Windows itself: runs file_operations.exe
# (the tables that the runtime tests run on the simulated file system, and
# what only Windows has) in a fresh Wine prefix of its own (the Wine that the
# program's build needs, tests/wine/wine_env.sh), then reads
# back one shell link it wrote with lnkinfo. No screen is needed. Beside it
# runs the server of the Unix steps it asks for (tests/wine/unix_requests.py),
# and, where we may mount one (as root), it gets a small disk of its own to
# fill.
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

# A run that was cut short may have left its small disk mounted.
mountpoint -q "$work/small" 2>/dev/null && umount "$work/small"
rm -rf "$work"
mkdir -p "$work/cases" "$work/home"
source "$(dirname "$0")/wine_env.sh"
wine_env_use "$exe" "$work/prefix" || exit 1
wine_env_describe "$exe"
export HOME="$work/home"

wine_env_hand_over "$work" || exit 1

server=""
cleanup() {
  local code=$?
  [ -d "$WINEPREFIX" ] && wine_env_run "$WINESERVER" -k >/dev/null 2>&1
  if [ -n "$server" ]; then
    touch "$work/requests/stop"
    wait "$server"
  fi
  mountpoint -q "$work/small" 2>/dev/null && umount "$work/small"
  exit "$code"
}
trap cleanup EXIT

# A disk of 1 MiB, where a write fills it part way.
small=()
mkdir -p "$work/small"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=1m,mode=0777 tmpfs "$work/small" 2>/dev/null; then
  small=("Z:${work//\//\\}\\small")
else
  echo "note: no small disk could be mounted here (not root), so the full disk is not tried"
fi
mkdir -p "$work/requests"
wine_env_hand_over "$work/requests" || exit 1
wine_env_run /usr/bin/python3 "$(dirname "$0")/unix_requests.py" serve "$work/requests" \
  2>"$work/requests.log" &
server=$!

# The folders as Wine's drive Z: (the Unix root) names them.
root="Z:${work//\//\\}\\cases"
requests="Z:${work//\//\\}\\requests"
wine_env_run "$WINELOADER" "$exe" "$root" "$requests" "${small[@]}" >"$work/output.txt" \
  2>"$work/wine.log"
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
