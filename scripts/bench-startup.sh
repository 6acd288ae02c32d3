#!/usr/bin/env bash
# Time from starting ZorvaneSetup.exe under Wine to its window on screen,
# over several runs with a warm wineserver, on a virtual 1920x1080 screen.
# Prints each run and the median in milliseconds.
#
#   scripts/bench-startup.sh [runs]      (after scripts/test.sh has built it)
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${1:-7}
source tests/wine/wine_env.sh
wine_env_choose_build || exit 1
exe="$PWD/$(wine_env_build_folder)/product/ZorvaneSetup.exe"
[ -f "$exe" ] || { echo "build it first: scripts/test.sh" >&2; exit 2; }

work="$PWD/build/bench-startup"
setup_pid=""
cleanup() {
  [ -n "$setup_pid" ] && kill -9 "$setup_pid" 2>/dev/null
  wine_env_stop
}
trap cleanup EXIT

wine_env_use "$exe" "$work/prefix-$ZORVANE_WINE_ARCH" || exit 1
wine_env_describe "$exe"
wine_env_start_screen 1920x1080 "$work" || exit 1
wine_env_make_prefix "$work/wineboot.log" || exit 1
"$WINESERVER" -p  # stays up between runs: the warm case
"$WINELOADER" cmd /c exit >/dev/null 2>&1

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The installer window: visible, 600 pixels wide.
window_shown() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Zorvane$' 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 600x' && return 0
  done
  return 1
}

times=()
for i in $(seq "$runs"); do
  start=$(now_ms)
  "$WINELOADER" "$exe" >/dev/null 2>&1 &
  setup_pid=$!
  until window_shown; do
    if [ $(( $(now_ms) - start )) -gt 20000 ]; then echo "run $i: no window" >&2; break; fi
    sleep 0.005
  done
  t=$(( $(now_ms) - start ))
  times+=("$t")
  echo "run $i: $t ms"
  kill -9 "$setup_pid" 2>/dev/null
  wait "$setup_pid" 2>/dev/null
  setup_pid=""
  sleep 0.5
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "median: $median ms over $runs runs"
