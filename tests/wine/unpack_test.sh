#!/usr/bin/env bash
# The installer's unpacking and shortcuts on Windows itself: makes real
# archives with Python's zipfile (unpack_cases.py), has unpack_tool.exe
# unpack them through the runtime's ZIP control into real folders below
# "C:\Program Files\测试 安装" of a fresh Wine prefix of its own (the Wine
# that the program's build needs, tests/wine/wine_env.sh) and make links
# there, then checks that nothing landed outside the destinations and reads
# the links back with lnkinfo.
#
#   unpack_test.sh --exe unpack_tool.exe --work DIR
#
# Wine runs in the zh_CN.UTF-8 locale: Wine writes a link's local path in
# the ANSI code page of its locale, and only with 936 do Chinese folder
# names survive in it (scripts/install-deps.sh makes the locale). The ZIP
# control lives on a window, so a virtual screen is started. Everything it
# makes stays in DIR; it ends only the Wine server of its own prefix and its
# own Xvfb.
set -uo pipefail

while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
: "${exe:?--exe}" "${work:?--work}"
here="$(cd "$(dirname "$0")" && pwd)"
cases="$here/unpack_cases.py"

if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  echo "FAIL the zh_CN.UTF-8 locale is missing (scripts/install-deps.sh makes it)"
  exit 1
fi

rm -rf "$work"
mkdir -p "$work/cases" "$work/home"
source "$here/wine_env.sh"
wine_env_use "$exe" "$work/prefix" || exit 1
wine_env_describe "$exe"
export HOME="$work/home" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

cleanup() {
  local code=$?
  [ -d "$WINEPREFIX" ] && wine_env_run "$WINESERVER" -k >/dev/null 2>&1
  wine_env_stop
  exit "$code"
}
trap cleanup EXIT

wine_env_start_screen 640x480 "$work/screen" || exit 1
wine_env_hand_over "$work" || exit 1
if ! wine_env_run "$WINELOADER" wineboot -i >"$work/wineboot.log" 2>&1; then
  echo "FAIL wineboot (see $work/wineboot.log)"
  exit 1
fi
wine_env_run "$WINESERVER" -w
drive_c="$WINEPREFIX/drive_c"
if ! python3 "$cases" make --work "$work/cases" --drive-c "$drive_c" --requests "$work/requests"; then
  echo "FAIL the cases could not be made"
  exit 1
fi
# The folders and links that the cases put into the drive belong to whoever
# runs Wine, as everything else there.
wine_env_hand_over "$work" || exit 1

# What a hostile entry could reach: the prefix, the work folder, the Unix
# root (Z:\), and the tool's own folder, its current one.
snapshot() {
  python3 "$cases" snapshot --out "$1" --tree "$work/prefix" --tree "$work/cases" --tree "$HOME" \
    --top / --top "$(dirname "$exe")"
}
snapshot "$work/before.txt"
# The Unix steps that cases take while an unpacking runs.
wine_env_run /usr/bin/python3 "$here/unix_requests.py" serve "$work/requests" 2>"$work/requests.log" &
server=$!
wine_env_run "$WINELOADER" "$exe" "$(sed 's|/|\\|g; s|^|Z:|' <<<"$work/cases/cases.txt")" \
  >"$work/output.txt" 2>"$work/wine.log"
code=$?
wine_env_run touch "$work/requests/stop"
wait "$server"
wine_env_run "$WINESERVER" -w
snapshot "$work/after.txt"
cat "$work/output.txt"
failed=0
[ "$code" -eq 0 ] || { echo "unpack_tool.exe ended with $code (see $work/wine.log)"; failed=1; }

python3 "$cases" check-escapes --work "$work/cases" --drive-c "$drive_c" \
  --before "$work/before.txt" --after "$work/after.txt" || failed=1
python3 "$cases" check-links --work "$work/cases" --drive-c "$drive_c" || failed=1
exit "$failed"
