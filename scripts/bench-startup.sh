#!/usr/bin/env bash
# Time from starting ZorvaneSetup.exe under Wine to its window on screen (the
# moment the X server maps it), paired with the trivial window of the test
# tools (GDI+ started, a white 600x450 popup shown: tests/wine/trivial_window.c)
# in the same run: warm wineserver, one virtual 1920x1080 screen, the two
# started alternately.
# Also each one's peak memory with its first page shown (once the opening
# transition and the start's work are over). Prints each pair, both
# medians, the memory and, last, the ratio of the start-up medians
# (goal <= 1.5).
#
#   scripts/bench-startup.sh [runs]      (after scripts/test.sh has built it)
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${1:-7}
# How long a program runs after its window showed before its peak memory is
# read: the installer's opening transition and archive writing are over.
settle=${ZORVANE_BENCH_SETTLE:-1.5}
source tests/wine/wine_env.sh
wine_env_choose_build || exit 1
wine_env_bench_programs || exit 2

work="$PWD/build/bench-startup"
run_pid=""
cleanup() {
  [ -n "$run_pid" ] && kill -9 "$run_pid" 2>/dev/null
  wine_env_stop
}
trap cleanup EXIT

wine_env_use "$exe" "$work/prefix-$ZORVANE_WINE_ARCH" || exit 1
wine_env_describe "$exe"
wine_env_start_screen 1920x1080 "$work" || exit 1
wine_env_make_prefix "$work/wineboot.log" || exit 1
"$WINESERVER" -p  # stays up between runs: the warm case
"$WINELOADER" cmd /c exit >/dev/null 2>&1

# The running program's peak resident memory, in KiB.
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$run_pid/status" 2>/dev/null; }
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Starts PROGRAM and waits for its window titled TITLE, 600 pixels wide, to be
# mapped (scripts/bench_watch_window.py listens for it: no polling that
# would take processor time from the program), then lets it settle; sets
# shown_ms (0: no window) and peak (KiB), then ends it.
time_one() {
  local program="$1" title="$2" start mapped watcher
  python3 scripts/bench_watch_window.py "$title" 600 >"$work/mapped" &
  watcher=$!
  until grep -q ready "$work/mapped" 2>/dev/null; do
    kill -0 "$watcher" 2>/dev/null || { echo "scripts/bench_watch_window.py did not start" >&2; exit 1; }
    sleep 0.01
  done
  start=$(date +%s.%N)
  "$WINELOADER" "$program" >/dev/null 2>&1 &
  run_pid=$!
  shown_ms=0
  if wait "$watcher"; then
    mapped=$(tail -n1 "$work/mapped")
    shown_ms=$(awk -v a="$start" -v b="$mapped" 'BEGIN { printf "%d", (b - a) * 1000 }')
  else
    echo "$title: no window" >&2
  fi
  sleep "$settle"
  peak=$(peak_kb)
  kill -9 "$run_pid" 2>/dev/null
  wait "$run_pid" 2>/dev/null
  run_pid=""
  sleep 0.5
}

# One start of each first, uncounted: the page cache then holds both.
time_one "$exe" Zorvane
time_one "$trivial" TrivialWindow

ours=() refs=() our_peaks=() ref_peaks=()
for i in $(seq "$runs"); do
  # Which one goes first alternates, so that neither always finds the
  # other's leftovers.
  if (( i % 2 )); then
    time_one "$exe" Zorvane; ours+=("$shown_ms"); our_peaks+=("$peak")
    time_one "$trivial" TrivialWindow; refs+=("$shown_ms"); ref_peaks+=("$peak")
  else
    time_one "$trivial" TrivialWindow; refs+=("$shown_ms"); ref_peaks+=("$peak")
    time_one "$exe" Zorvane; ours+=("$shown_ms"); our_peaks+=("$peak")
  fi
  echo "run $i: ours ${ours[-1]} ms, trivial window ${refs[-1]} ms;" \
       "peak memory ours $(( our_peaks[-1] / 1024 )) MiB, trivial $(( ref_peaks[-1] / 1024 )) MiB"
done
mo=$(median "${ours[@]}") mr=$(median "${refs[@]}")
po=$(median "${our_peaks[@]}") pr=$(median "${ref_peaks[@]}")
echo "start-up: median ours $mo ms, trivial window $mr ms over $runs paired runs"
echo "peak memory with the first page shown: median ours $(( po / 1024 )) MiB," \
     "trivial window $(( pr / 1024 )) MiB, difference $(( (po - pr) / 1024 )) MiB (goal <= 15)"
echo "start-up ratio: $(awk -v o="$mo" -v r="$mr" 'BEGIN { printf "%.2f", (r > 0 ? o / r : 0) }') (goal <= 1.5)"
