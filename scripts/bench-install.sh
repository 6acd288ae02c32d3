#!/usr/bin/env bash
# Times whole installations under Wine on a virtual 1920x1080 screen, warm
# wineserver, against the ideal that the installer's own pacing gives:
#
#   install: from the click on "立即安装" to the finish picture fully faded
#            in; ideal (15 + 15 + 22 + 22 + 51) ticks of 10 ms and the
#            unpacking's pauses of 3 x 200 ms and 1000 ms = 2850 ms, in
#            parts: to the first step 10, the fold onto the progress page
#            290, from its last step to the first of the fold onto the
#            finish page 1610 (the unpacking), that fold 430, the fade 510
#   finish:  from the click on "完成安装" (运行 unticked) to the end of the
#            process; ideal two closing transitions of 7 frames of 10 ms and
#            the pauses of 3 x 500 ms = 1640 ms
#
# Prints each run, then the medians, the ratios to the ideal (goal <= 1.10),
# the installer's CPU time during the unpacking's pauses and during the
# finish path (goal: close to 0, no busy waiting) and its peak memory.
#
# The pace of the page animations' height steps is paired, run by run, with
# the floor that this Wine on this machine sets: the trivial window of the
# test tools (tests/wine/trivial_window.c) folding itself 450 -> 300 -> 450
# and 450 -> 230 -> 450 by 10 px every 10 ms, as the installer folds onto the
# progress page and onto the finish page. Both are timed alike, from the
# first step to the last as the X server sees them (ideal 290 + 430 ms). The
# trivial window's own report says where a step's time goes there (the wait
# for the timer's tick, the move, the paint of the uncovered strip). Printed
# last: ours to the trivial window (goal <= 1.05), which shows the floor where
# the ideal cannot be reached.
#
#   scripts/bench-install.sh [runs]      (after scripts/test.sh has built it)
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
source tests/wine/wine_env.sh
source tests/wine/installer_ui.sh
wine_env_choose_build || exit 1
wine_env_bench_programs || exit 2

readonly ideal_install=2850 ideal_finish=1640 ideal_steps=720
work="$PWD/build/bench-install"
ui_dir="$work"
setup_pid="" steps_pid=""
cleanup() {
  [ -n "$setup_pid" ] && kill -9 "$setup_pid" 2>/dev/null
  [ -n "$steps_pid" ] && kill "$steps_pid" 2>/dev/null
  wine_env_stop
}
trap cleanup EXIT

wine_env_use "$exe" "$work/prefix-$ZORVANE_WINE_ARCH" || exit 1
wine_env_describe "$exe"
wine_env_start_screen "${ui_screen_w}x${ui_screen_h}" "$work" || exit 1
wine_env_make_prefix "$work/wineboot.log" || exit 1
drive_d="$work/drive_d"
ui_prepare_drives "$drive_d"
desktop="$ui_desktop"
"$WINESERVER" -p  # stays up between runs: the warm case
"$WINELOADER" cmd /c exit >/dev/null 2>&1

now() { date +%s.%N; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", (b - a) * 1000 }'; }
# The installer's CPU time so far (user and system, all its threads), in
# milliseconds; fails once it has ended (a zombie keeps only its own thread's).
cpu_ms() {
  local ticks
  ticks=$(awk '$3 != "Z" { print $14 + $15 }' "/proc/$setup_pid/stat" 2>/dev/null)
  [ -n "$ticks" ] || return 1
  echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
# Its peak resident memory so far, in KiB; fails once it has ended.
peak_kb() {
  local kb
  kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$setup_pid/status" 2>/dev/null)
  [ -n "$kb" ] && echo "$kb"
}
setup_ended() { ! kill -0 "$setup_pid" 2>/dev/null; }

# Starts watching the two folds of the window TITLE (scripts/bench_watch_steps.py)
# into FILE; returns once it listens. Sets steps_pid.
watch_steps() {
  python3 scripts/bench_watch_steps.py "$1" "$ui_window_w" "$ui_window_h" >"$2" &
  steps_pid=$!
  until grep -q ready "$2" 2>/dev/null; do
    kill -0 "$steps_pid" 2>/dev/null || { echo "scripts/bench_watch_steps.py did not start" >&2; exit 1; }
    sleep 0.01
  done
}
# The two folds' spans in FILE added up, in whole milliseconds; fails unless
# both were seen whole: 30 steps onto the progress page, 44 onto the finish page.
steps_ms() {
  awk 'NR > 1 { sum += $3; seen = seen " " $1 ":" $2 }
       END { if (seen != " 300:30 230:44") exit 1; printf "%d", sum }' "$1"
}

# The trivial window's two folds, for run I; sets trivial_ms.
time_trivial() {
  local watched="$work/trivial_steps$1.txt"
  watch_steps TrivialWindow "$watched"
  "$WINELOADER" "$trivial" fold 300 230 >"$work/trivial$1.txt" 2>&1 \
    || { echo "run $1: the trivial window failed" >&2; exit 1; }
  wait "$steps_pid" || { echo "run $1: the trivial window's folds were not seen" >&2; exit 1; }
  trivial_ms=$(steps_ms "$watched") || { echo "run $1: the trivial window's folds were not seen whole" >&2; exit 1; }
}
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

installs=() finishes=() pause_cpu=() finish_cpu=() peaks=() our_steps=() trivial_steps=()
to_fold=() fold1=() unpacking=() fold2=() fade=()
for i in $(seq "$runs"); do
  # Which of the pair goes first alternates.
  (( i % 2 )) || time_trivial "$i"
  rm -rf "$drive_d/Zorvane" "$desktop"/*.lnk
  "$WINELOADER" "$exe" >"$work/run$i.log" 2>&1 &
  setup_pid=$!
  ui_poll 30 ui_installer_shown || { echo "run $i: no window" >&2; exit 1; }
  ui_poll 10 ui_settled

  # The finish picture's middle row, watched from before the click.
  python3 scripts/bench_watch_fade.py "$((ui_window_x + 99))" "$((ui_window_y + 134))" 400 \
    >"$work/fade$i.txt" &
  watch_pid=$!
  watch_steps Zorvane "$work/steps$i.txt"
  ui_point "立即安装"
  sleep 0.2
  click=$(now)
  xdotool click 1

  # The unpacking's pauses begin once the program is written: CPU over 1.4 s
  # of their 1.6 s.
  ui_poll 20 test -f "$drive_d/Zorvane/Zorvane.exe" || { echo "run $i: nothing unpacked" >&2; exit 1; }
  cpu_a=$(cpu_ms); sleep 1.4; cpu_b=$(cpu_ms)
  wait "$watch_pid" || { echo "run $i: the fade did not end" >&2; exit 1; }
  faded=$(awk '{ print $2 }' "$work/fade$i.txt")
  wait "$steps_pid" || { echo "run $i: the window's folds were not seen" >&2; exit 1; }

  ui_click "运行"
  peak=$(peak_kb)
  ui_point "完成安装"
  sleep 0.3
  finish=$(now)
  xdotool click 1
  sleep 0.25  # the installer window's transition
  cpu_c=$(cpu_ms); cpu_d=$cpu_c
  while ! setup_ended; do
    cpu=$(cpu_ms) && kb=$(peak_kb) || break
    cpu_d=$cpu peak=$kb
    sleep 0.02
  done
  ended=$(now)
  wait "$setup_pid"
  setup_pid=""

  (( i % 2 )) && time_trivial "$i"
  ours_ms=$(steps_ms "$work/steps$i.txt") || { echo "run $i: the window's folds were not seen whole" >&2; exit 1; }
  our_steps+=("$ours_ms")
  read -r first1 last1 first2 last2 < <(awk 'NR > 1 { printf "%s %s ", $6, $7 }' "$work/steps$i.txt")
  to_fold+=("$(ms "$click" "$first1")") fold1+=("$(ms "$first1" "$last1")")
  unpacking+=("$(ms "$last1" "$first2")") fold2+=("$(ms "$first2" "$last2")")
  fade+=("$(ms "$last2" "$faded")")
  trivial_steps+=("$trivial_ms")
  installs+=("$(ms "$click" "$faded")")
  finishes+=("$(ms "$finish" "$ended")")
  pause_cpu+=("$((cpu_b - cpu_a))")
  finish_cpu+=("$((cpu_d - cpu_c))")
  peaks+=("$peak")
  echo "run $i: install ${installs[-1]} ms, finish ${finishes[-1]} ms," \
       "CPU ${pause_cpu[-1]} ms in 1400 ms of unpacking pauses, ${finish_cpu[-1]} ms in the finish path," \
       "peak memory $((peak / 1024)) MiB;" \
       "height steps ours ${our_steps[-1]} ms, trivial window ${trivial_steps[-1]} ms"
  sleep 0.5
done

mi=$(median "${installs[@]}") mf=$(median "${finishes[@]}")
echo "install: median $mi ms, ideal $ideal_install ms, ratio $(awk -v m="$mi" -v i="$ideal_install" 'BEGIN { printf "%.3f", m / i }')"
echo "install in parts, median (ideal): to the first step $(median "${to_fold[@]}") (10)," \
     "fold onto the progress page $(median "${fold1[@]}") (290), unpacking $(median "${unpacking[@]}") (1610)," \
     "fold onto the finish page $(median "${fold2[@]}") (430), fade $(median "${fade[@]}") (510) ms"
echo "finish:  median $mf ms, ideal $ideal_finish ms, ratio $(awk -v m="$mf" -v i="$ideal_finish" 'BEGIN { printf "%.3f", m / i }')"
echo "CPU during pauses: median $(median "${pause_cpu[@]}") ms of 1400 (unpacking), $(median "${finish_cpu[@]}") ms (finish path)"
echo "peak memory: median $(( $(median "${peaks[@]}") / 1024 )) MiB"
echo "where a step's time goes in the trivial window (its own report, last run):"
sed 's/^/  /; s/\r$//' "$work/trivial$runs.txt"
mo=$(median "${our_steps[@]}") mt=$(median "${trivial_steps[@]}")
echo "height steps of both folds: median ours $mo ms ($(awk -v m="$mo" -v i="$ideal_steps" 'BEGIN { printf "%.3f", m / i }') x ideal)," \
     "trivial window $mt ms ($(awk -v m="$mt" -v i="$ideal_steps" 'BEGIN { printf "%.3f", m / i }') x ideal), ideal $ideal_steps ms"
echo "step pace, ours to the trivial window: $(awk -v o="$mo" -v t="$mt" 'BEGIN { printf "%.3f", (t > 0 ? o / t : 0) }') (goal <= 1.05)"
