#!/usr/bin/env bash
# Builds the installer and starts it under Wine.
#
# With a working X display ($DISPLAY) the installer opens there and this
# script ends with the installer's exit code. Without one it runs on a
# virtual screen, saves a screenshot every second for a few seconds
# (ZORVANE_RUN_SECONDS, default 5) into build/screenshots/ and closes it.
#
# On a machine that cannot run 32-bit programs it runs the x86-64 twin of
# the installer (a test build, not shipped) under wine64 instead, and says
# so; ZORVANE_WINE_BUILD=win64 forces that (tests/wine/wine_env.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
source tests/wine/wine_env.sh
wine_env_choose_build

if [ "$ZORVANE_WINE_ARCH" = win64 ]; then
  preset=windows64 prefix="$PWD/build/wine64"
  echo "run: running the x86-64 twin of the installer under wine64; the shipped installer is the i686 build/windows/product/ZorvaneSetup.exe"
else
  preset=windows prefix="$PWD/build/wine"
fi
cmake --preset "$preset"
cmake --build --preset "$preset"

exe="$PWD/build/$preset/product/ZorvaneSetup.exe"
close_tool="$PWD/build/$preset/tests/wine/close_window.exe"
if [ ! -f "$exe" ]; then
  echo "run: no $exe; the cross build did not make it" >&2
  exit 1
fi

# A Wine prefix of the project's own, so that the user's ~/.wine stays as it is.
wine_env_use "$exe" "$prefix"
[ -f "$WINEPREFIX/system.reg" ] || echo "run: making the Wine prefix $WINEPREFIX"

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  wine_env_make_prefix "$PWD/build/run/wineboot.log"
  # A window manager is there to manage the windows.
  "$WINELOADER" reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
  exec "$WINELOADER" "$exe"
fi

seconds="${ZORVANE_RUN_SECONDS:-5}"
shots="$PWD/build/screenshots"
rm -rf "$shots"
mkdir -p "$shots"

# Ends the prefix's processes (ours) and the virtual screen.
trap wine_env_stop EXIT

logs="$PWD/build/run"
wine_env_start_screen 1920x1080 "$logs"
wine_env_make_prefix "$logs/wineboot.log"
# No window manager here: unmanaged windows close without waiting for one.
"$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

echo "run: $(wine_env_describe "$exe")"
echo "run: ZorvaneSetup.exe on the virtual screen $DISPLAY for $seconds s"
"$WINELOADER" "$exe" &
setup_pid=$!
for i in $(seq -w 1 "$seconds"); do
  sleep 1
  import -window root "$shots/screen-$i.png"
  echo "run: $shots/screen-$i.png"
done

# Closes the installer window, then the start window that it leaves.
"$WINELOADER" "$close_tool" Zorvane 600 450 2000 >/dev/null 2>&1 || true
"$WINELOADER" "$close_tool" Zorvane 1920 1080 5000 >/dev/null 2>&1 || true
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
