#!/usr/bin/env bash
# Time from starting ZorvaneSetup.exe under Wine to its window on screen,
# over several runs with a warm wineserver, on a virtual 1920x1080 screen.
# Prints each run and the median in milliseconds.
#
#   scripts/bench-startup.sh [runs]      (after scripts/test.sh has built it)
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${1:-7}
exe="$PWD/build/windows/product/ZorvaneSetup.exe"
[ -f "$exe" ] || { echo "build it first: scripts/test.sh" >&2; exit 2; }

work="$PWD/build/bench-startup"
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"

display=""
for n in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
setup_pid=""
cleanup() {
  [ -n "$setup_pid" ] && kill -9 "$setup_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
sleep 0.5

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  # Without a window manager, every closing window would stall for seconds.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
fi
wineserver -p  # stays up between runs: the warm case
wine cmd /c exit >/dev/null 2>&1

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
  wine "$exe" >/dev/null 2>&1 &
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
