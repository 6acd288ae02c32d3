#!/usr/bin/env bash
# Builds the installer and starts it under Wine.
#
# With a working X display ($DISPLAY) the installer opens there and this
# script ends with the installer's exit code. Without one it runs on a
# virtual screen, saves a screenshot every second for a few seconds
# (ZORVANE_RUN_SECONDS, default 5) into build/screenshots/ and closes it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset windows
cmake --build --preset windows

exe="$PWD/build/windows/product/ZorvaneSetup.exe"
close_tool="$PWD/build/windows/tests/wine/close_window.exe"
if [ ! -f "$exe" ]; then
  echo "run: no $exe; the cross build did not make it" >&2
  exit 1
fi

# A Wine prefix of the project's own, so that the user's ~/.wine stays as it is.
export WINEPREFIX="$PWD/build/wine" WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
prepare_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "run: making the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
  fi
}

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  prepare_prefix
  # A window manager is there to manage the windows.
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
  exec wine "$exe"
fi

seconds="${ZORVANE_RUN_SECONDS:-5}"
shots="$PWD/build/screenshots"
rm -rf "$shots"
mkdir -p "$shots"

xvfb_pid=""
setup_pid=""
cleanup() {
  if [ -n "$setup_pid" ] && kill -0 "$setup_pid" 2>/dev/null; then
    # Still running: end the prefix's processes, which are ours.
    wineserver -k >/dev/null 2>&1 || true
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$shots/.display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$shots/.display" ] && break; sleep 0.1; done
[ -s "$shots/.display" ] || { echo "run: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$shots/.display")"
rm -f "$shots/.display"

prepare_prefix
# No window manager here: unmanaged windows close without waiting for one.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

echo "run: ZorvaneSetup.exe on the virtual screen $DISPLAY for $seconds s"
wine "$exe" &
setup_pid=$!
for i in $(seq -w 1 "$seconds"); do
  sleep 1
  import -window root "$shots/screen-$i.png"
  echo "run: $shots/screen-$i.png"
done

# Closes the installer window, then the start window that it leaves.
wine "$close_tool" Zorvane 600 450 2000 >/dev/null 2>&1 || true
wine "$close_tool" Zorvane 1920 1080 5000 >/dev/null 2>&1 || true
for _ in $(seq 50); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$setup_pid" 2>/dev/null; then
  echo "run: the installer did not end by itself; ending it"
  exit 1
fi
code=0
wait "$setup_pid" || code=$?
setup_pid=""
echo "run: the installer ended with exit code $code"
exit "$code"
