# The Wine environment shared by the Wine tests and scripts/run.sh: which
# Wine runs a cross-built program, in a prefix of our own, on a virtual X
# screen, and how everything we started ends again. A Wine test program's
# script sources it and goes like this:
#
#   source "$(dirname "$0")/wine_env.sh"
#   trap wine_env_stop EXIT                       # ends only what we started
#   wine_env_use "$exe" "$work/prefix" || exit 1  # picks the Wine, exports WINE*
#   wine_env_describe "$exe"                      # the first line of the output
#   wine_env_start_screen 1920x1080 "$work" || exit 1  # Xvfb on a free display
#   wine_env_make_prefix "$work/wineboot.log" || exit 1
#   "$WINELOADER" "$exe" &                        # never the plain `wine` ...
#   "$WINESERVER" -w                              # ... or `wineserver` commands
#
# The program's own machine type decides (wine_env_arch_of): a 32-bit x86
# build runs under wine32 in a win32 prefix, the x86-64 twin (the windows64
# preset) under wine64 in a win64 prefix; tools run beside it must be of the
# same build. Debian's plain `wine` and `wineboot` start wine32 whenever it is
# installed, even on a machine that cannot execute it, so everything goes
# through WINELOADER, Wine's own variable for the loader, which it also uses
# for the programs it starts itself. wine_env_temp_dir names the prefix's
# temporary folder.
#
# Which build the tests run is chosen by trying (wine_env_choose_build, in
# scripts/test.sh and scripts/run.sh): the i686 product where this machine
# runs 32-bit programs, otherwise the twin. ZORVANE_WINE_BUILD=win64 forces
# the twin, win32 the product; a machine that runs neither gets a message
# saying so, never a silent skip.

wine_env_loader32=/usr/lib/wine/wine
wine_env_loader64=/usr/lib/wine/wine64
# Debian's wineserver script: the 64-bit server where it is installed, else
# the 32-bit one. Either serves both kinds of program, and it is the one
# that the loaders start themselves.
wine_env_server=/usr/lib/wine/wineserver
wine_env_xvfb_pid=""

# Succeeds when this machine runs Wine for ARCH (win32 or win64): starts its
# loader, a program of that width, rather than guessing from the system.
wine_env_can_run() {
  local loader
  case "$1" in
    win32) loader=$wine_env_loader32 ;;
    win64) loader=$wine_env_loader64 ;;
    *) return 1 ;;
  esac
  [ -x "$loader" ] && "$loader" --version >/dev/null 2>&1
}

# Why ARCH cannot run here, in one line for a user.
wine_env_why_not() {
  local name=wine32 loader=$wine_env_loader32 said
  [ "$1" = win64 ] && name=wine64 loader=$wine_env_loader64
  if [ ! -x "$loader" ]; then
    if [ "$1" = win32 ] && ! "$(dirname "${BASH_SOURCE[0]}")/../../scripts/runs-32bit.sh"; then
      echo "this machine does not run 32-bit programs, so wine32 is not installed"
    else
      echo "$name is not installed (scripts/install-deps.sh installs it)"
    fi
    return
  fi
  said=$("$loader" --version 2>&1 | tail -n1)
  # The shell's own words for an image it cannot execute come after the path.
  echo "$name does not start here ($loader: ${said##*"$loader": })"
}

# The cross build folder (relative to the source folder) whose programs the
# chosen Wine runs; call after wine_env_choose_build.
wine_env_build_folder() {
  if [ "$ZORVANE_WINE_ARCH" = win64 ]; then echo build/windows64; else echo build/windows; fi
}

# For the benchmarks, after wine_env_choose_build: sets `exe` to the chosen
# build's installer and `trivial` to the trivial window of its test tools;
# fails, saying how to build them, when either is missing.
wine_env_bench_programs() {
  local build f
  build="$PWD/$(wine_env_build_folder)"
  exe="$build/product/ZorvaneSetup.exe"
  trivial="$build/tests/wine/trivial_window.exe"
  for f in "$exe" "$trivial"; do
    [ -f "$f" ] || { echo "build it first: scripts/test.sh ($f is missing)" >&2; return 1; }
  done
}

# Sets ZORVANE_WINE_ARCH to the Wine the tests use on this machine: win32 (the
# i686 product) where it runs, win64 (the x86-64 twin) where it does not, or
# what ZORVANE_WINE_BUILD forces. Fails with a message on stderr when the
# chosen one cannot run here.
wine_env_choose_build() {
  local wanted="${ZORVANE_WINE_BUILD:-auto}"
  case "$wanted" in
    auto)
      if wine_env_can_run win32; then
        ZORVANE_WINE_ARCH=win32
      elif wine_env_can_run win64; then
        ZORVANE_WINE_ARCH=win64
        echo "wine: $(wine_env_why_not win32); using the x86-64 twin under wine64" >&2
      else
        ZORVANE_WINE_ARCH=win32
        echo "wine: no Wine runs here: $(wine_env_why_not win32); $(wine_env_why_not win64)" >&2
        return 1
      fi ;;
    win32|win64)
      ZORVANE_WINE_ARCH=$wanted
      if ! wine_env_can_run "$wanted"; then
        echo "wine: ZORVANE_WINE_BUILD=$wanted, but $(wine_env_why_not "$wanted")" >&2
        return 1
      fi ;;
    *)
      ZORVANE_WINE_ARCH=win32
      echo "wine: ZORVANE_WINE_BUILD must be auto, win32 or win64, not '$wanted'" >&2
      return 1 ;;
  esac
}

# The Wine architecture a PE image needs, from its machine field: win32 for
# 32-bit x86, win64 for x86-64; fails for anything else.
wine_env_arch_of() {
  local pe machine
  pe=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 1
  [ -n "$pe" ] || return 1
  machine=$(od -An -tx2 -j$((pe + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
  case "$machine" in
    014c) echo win32 ;;
    8664) echo win64 ;;
    *) return 1 ;;
  esac
}

# Exports the Wine environment for running EXE in PREFIX: WINEPREFIX, WINEARCH,
# WINELOADER, WINESERVER, WINEDEBUG, WINEDLLOVERRIDES. Fails with a message
# on stderr when this machine cannot run it.
wine_env_use() {
  local exe="$1" prefix="$2" arch
  arch=$(wine_env_arch_of "$exe") || { echo "wine: $exe is no x86 or x86-64 Windows program" >&2; return 1; }
  if ! wine_env_can_run "$arch"; then
    if [ "$arch" = win32 ]; then
      echo "wine: cannot run the i686 build: $(wine_env_why_not win32);" \
           "run the x86-64 twin instead (scripts/test.sh picks it; ZORVANE_WINE_BUILD=win64 forces it)" >&2
    else
      echo "wine: cannot run the x86-64 twin: $(wine_env_why_not win64)" >&2
    fi
    return 1
  fi
  export WINEPREFIX="$prefix" WINEARCH="$arch"
  export WINELOADER=$wine_env_loader32 WINESERVER=$wine_env_server
  [ "$arch" = win64 ] && WINELOADER=$wine_env_loader64
  export WINEDEBUG="${WINEDEBUG:--all}"
  # No Mono or Gecko prompts, and no menu entries written into $HOME.
  export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
}

# One line on what runs: the build (its file and kind) and the Wine. Call
# after wine_env_use.
wine_env_describe() {
  local kind="i686 product" wine=wine32
  if [ "$WINEARCH" = win64 ]; then kind="x86-64 twin, a test build, not shipped"; wine=wine64; fi
  echo "wine: $1 ($kind) under $wine $("$WINELOADER" --version 2>/dev/null) ($WINELOADER, WINEARCH=$WINEARCH, WINEPREFIX=$WINEPREFIX)"
}

# Starts Xvfb with a WxH screen on a free display and exports DISPLAY; its log
# goes into DIR. Xvfb picks the display itself, so that runs side by side
# never meet.
wine_env_start_screen() {
  local size="$1" dir="$2" _
  mkdir -p "$dir"
  rm -f "$dir/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  wine_env_xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$wine_env_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$dir/display" ]; then
    echo "wine: Xvfb did not start (see $dir/xvfb.log)" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$dir/display")"
}

# Makes the prefix of wine_env_use when it is not there yet, with unmanaged
# windows: a managed one waits about 2 s for a window manager that a virtual
# screen does not have whenever a top-level window closes. Wine's output goes
# to LOG.
wine_env_make_prefix() {
  local log="$1"
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")" "$(dirname "$log")"
  if ! "$WINELOADER" wineboot -i >"$log" 2>&1; then
    echo "wine: wineboot failed (see $log)" >&2
    return 1
  fi
  if ! "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$log" 2>&1; then
    echo "wine: could not set the X11 driver setting (see $log)" >&2
    return 1
  fi
  "$WINESERVER" -w
}

# The prefix's temporary folder (what %TEMP% is for the programs in it).
wine_env_temp_dir() {
  local candidate
  for candidate in "$WINEPREFIX/drive_c/users/$(whoami)/AppData/Local/Temp" \
                   "$WINEPREFIX/drive_c/users/$(whoami)/Temp" \
                   "$WINEPREFIX/drive_c/windows/temp"; do
    [ -d "$candidate" ] && { echo "$candidate"; return 0; }
  done
  return 1
}

# Ends what wine_env_* started: every process of our prefix (it is ours
# alone, so its server and programs are too) and our Xvfb. Safe to call twice.
# Windows refuses to write a read-only file whoever asks; Wine leaves that to
# the Unix permissions, which do not hold root back. So a test that needs
# the refusal runs its Wine commands through wine_env_run, which drops to
# nobody when we are root (with the environment as it is), after handing its
# work folder over with wine_env_hand_over DIR.
wine_env_run() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$@"
  else
    "$@"
  fi
}

# Fails with the reason when nobody cannot reach DIR: a folder above it, such
# as root's home, is closed to other users.
wine_env_hand_over() {
  [ "$(id -u)" -ne 0 ] || chown -R nobody: "$1"
  if ! wine_env_run test -w "$1"; then
    echo "wine: the user nobody cannot reach $1; check the project out where other users may read it" >&2
    return 1
  fi
}

wine_env_stop() {
  if [ -n "${WINESERVER:-}" ] && [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
  fi
  if [ -n "$wine_env_xvfb_pid" ]; then
    kill "$wine_env_xvfb_pid" 2>/dev/null || true
    wait "$wine_env_xvfb_pid" 2>/dev/null || true
    wine_env_xvfb_pid=""
  fi
}
