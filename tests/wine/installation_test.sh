#!/usr/bin/env bash
# Two whole installations by the real installer under Wine, as a user clicks
# through them on a virtual 1920x1080 screen, with the prefix's drive D: a
# folder of this test:
#
# 1. The first page, the licence panel, "立即安装": the progress page, the
#    finish page; the three product files byte for byte, the desktop and
#    Start Menu links read back with lnkinfo; "立即体验" starts the stand-in
#    program (a window titled "Zorvane") and the installer ends with 0,
#    leaving the website link on the desktop.
# 2. The custom-install page, a folder with blanks chosen in the folder
#    dialog, after which the installer window is the active one again,
#    shortcuts unticked: the files land there and no link is made; the close
#    mark and " 是 " end the installer with 0.
# Both closing transitions are watched frame by frame, through a band of the
# header that neither the stand-in program nor the box covers: no frame
# between the window and its fading picture lacks them both.
#
#   installation_test.sh --exe ZorvaneSetup.exe --archive payload.zip \
#       --uninstaller Uninstall.exe --update-library Update.dll \
#       --close-tool close_window.exe --website-host HOST --work DIR
#
# Everything it makes stays in DIR: the prefix, drive D:, logs and a
# screenshot of every page (first_page, licence_panel, custom_page,
# progress_page, finish_page .png), the pictures of docs/screenshots. It ends
# only what it started.
set -uo pipefail

while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --archive) archive="$2"; shift 2 ;;
    --uninstaller) uninstaller="$2"; shift 2 ;;
    --update-library) update_library="$2"; shift 2 ;;
    --close-tool) close_tool="$2"; shift 2 ;;
    --website-host) website_host="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
: "${exe:?--exe}" "${archive:?--archive}" "${uninstaller:?--uninstaller}"
: "${update_library:?--update-library}" "${close_tool:?--close-tool}" "${work:?--work}"
: "${website_host:?--website-host}"

passed=0
failed=0
ok() { echo "ok   $*"; passed=$((passed + 1)); }
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
# A failure after which the later steps mean nothing.
stop() { fail "$@"; exit 1; }
check() { local what="$1"; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/wine_env.sh"
source "$(dirname "$0")/installer_ui.sh"
ui_dir="$work"

setup_pid=""
cleanup() {
  local code=$?
  if [ -n "$setup_pid" ] && kill -0 "$setup_pid" 2>/dev/null; then kill "$setup_pid" 2>/dev/null; fi
  ui_record_end_all
  wine_env_stop
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] && exit "$code"
  exit 1
}
trap cleanup EXIT

wine_env_use "$exe" "$work/prefix" || exit 1
wine_env_describe "$exe"
wine_env_start_screen "${ui_screen_w}x${ui_screen_h}" "$work" || exit 1
wine_env_make_prefix "$work/wineboot.log" || exit 1

# Drive D: is a folder of this test.
drive_d="$work/drive_d"
ui_prepare_drives "$drive_d"
user_dir="$WINEPREFIX/drive_c/users/$(whoami)"
desktop="$ui_desktop"
start_menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu"

expected_program="$work/expected_Zorvane.exe"
python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("Zorvane.exe"))' \
  "$archive" >"$expected_program" || stop "no Zorvane.exe in $archive"

start_installer() {
  "$WINELOADER" "$exe" >"$work/$1.log" 2>&1 &
  setup_pid=$!
  ui_poll 30 ui_installer_shown || stop "$1: no installer window within 30 s (see $work/$1.log)"
  ui_poll 10 ui_settled || stop "$1: the window did not settle after its opening"
}
setup_ended() { ! kill -0 "$setup_pid" 2>/dev/null; }
# Waits for the installer's end and checks its exit code.
expect_exit_zero() {
  ui_poll 15 setup_ended || stop "$1: the installer did not end"
  wait "$setup_pid"
  local code=$?
  setup_pid=""
  check "$1: the installer ended with exit code 0 (got $code)" [ "$code" -eq 0 ]
}
same_file() { cmp -s "$1" "$2"; }
# The product folder holds the three files, each as carried.
check_product() {
  check "$1: Zorvane.exe as packed ($(stat -c %s "$expected_program") bytes)" same_file "$expected_program" "$2/Zorvane.exe"
  check "$1: Uninstall.exe as carried" same_file "$uninstaller" "$2/Uninstall.exe"
  check "$1: Update.dll as carried" same_file "$update_library" "$2/Update.dll"
}
# LINK read by lnkinfo: its description, and its target ending in TARGET.
link_says() {
  local info
  info=$(lnkinfo "$1" 2>&1) || return 1
  grep -q "Description[^:]*: $2\$" <<<"$info" || { echo "$info" >&2; return 1; }
  [ -z "$3" ] || grep -q "Local path[^:]*: .*$3\$" <<<"$info" || { echo "$info" >&2; return 1; }
}
stand_in_shown() { [ -n "$(ui_windows Zorvane 480 160)" ]; }
# Wine gives the X input focus to the window it activates (there is no
# window manager to ask for the active window).
installer_focused() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ -n "$focus" ] && [ "$focus" = "$(ui_windows Zorvane "$ui_window_w" "$ui_window_h")" ]
}
licence_open() { [ "$(ui_pixel 90 200)" != "$header_pixel" ]; }
# The status line and bar of the progress page have taken the place of the
# first page's install button.
finished() { ui_finish_page_shown && ui_settled; }
# Watches the closing transition that ACTION starts, then the end of the
# installer; RUN names them.
watch_closing() {
  local run="$1" frames="$work/closing_$1.frm" said
  shift
  ui_record 0 100 600 4 "$frames"
  local recorder=$ui_recorder
  "$@"
  ui_poll 15 setup_ended
  ui_record_end "$recorder"
  if said=$(ui_frames no-blank "$frames" 2>&1); then
    ok "$run: the closing transition shows no frame without the window: $said"
  else
    fail "$run: the closing transition shows a frame without the window: $said"
  fi
}

# --- 1. The default path ------------------------------------------------------
start_installer run1
ui_shot "$work/first_page.png"
header_pixel=$(ui_pixel 90 200)

ui_click "用户使用许可协议"
if ui_poll 5 licence_open; then
  ok "run 1: the licence panel opens over the header"
  sleep 0.3
  ui_shot "$work/licence_panel.png"
else
  fail "run 1: the licence panel did not open"
fi
ui_click "协议关闭"
check "run 1: its close mark closes it" ui_poll 5 eval '! licence_open'

product="$drive_d/Zorvane"
ui_click "立即安装"
if ui_poll 10 test -f "$product/Zorvane.exe"; then
  # The unpacking's pauses: the progress page with its status line.
  ui_shot "$work/progress_page.png"
  ok "run 1: the window folded onto the progress page and unpacked into D:\\Zorvane"
else
  stop "run 1: nothing unpacked into $product within 10 s"
fi
ui_poll 20 finished || stop "run 1: no finish page within 20 s"
ui_shot "$work/finish_page.png"
ok "run 1: the finish page, its picture faded in"

check_product "run 1" "$product"
check "run 1: desktop link to the program" \
  link_says "$desktop/Zorvane.lnk" "Zorvane-Tessarine-辅助工具" 'Zorvane.Zorvane\.exe'
check "run 1: Start Menu link to the program" \
  link_says "$start_menu/Zorvane/Zorvane.lnk" "Zorvane-Tessarine-辅助工具" 'Zorvane.Zorvane\.exe'
check "run 1: Start Menu link to the uninstaller" \
  link_says "$start_menu/Zorvane/卸载.lnk" "Zorvane-卸载程序" 'Zorvane.Uninstall\.exe'

watch_closing "run 1" ui_click "立即体验"
check "run 1: 立即体验 started the stand-in program's window \"Zorvane\"" ui_poll 10 stand_in_shown
expect_exit_zero "run 1"
# Wine stores a web address given to IShellLinkW::SetPath as a relative
# file path, so only the website link's presence and description are Wine's
# to check; the simulated tests check its target.
check "run 1: the website link on the desktop" \
  link_says "$desktop/Zorvane官网.lnk" "Zorvane官网 $website_host" ""
"$WINELOADER" "$close_tool" Zorvane 480 160 >>"$work/close.log" 2>&1

# --- 2. The custom-install page, a folder with blanks, no shortcuts --------
rm -rf "$desktop"/*.lnk "$start_menu/Zorvane"
chosen="$drive_d/Program Files/Zorvane Apps"
mkdir -p "$chosen"
start_installer run2
ui_click "自定义安装"
sleep 0.3
ui_poll 5 ui_settled
ui_shot "$work/custom_page.png"

ui_click "浏览"
if ui_poll 10 eval '[ -n "$(xdotool search --onlyvisible --name "^Browse for Folder\$" 2>/dev/null)" ]'; then
  # Through the folder tree by keyboard: Desktop, My Computer, (D:),
  # Program Files, Zorvane Apps; then OK.
  for keys in shift+Tab Home "type:M" Right Down Down Right "type:P" Right Down Return; do
    if [ "${keys#type:}" != "$keys" ]; then xdotool type "${keys#type:}"; else xdotool key "$keys"; fi
    sleep 0.3
  done
  ok "run 2: chose D:\\Program Files\\Zorvane Apps in the folder dialog"
else
  stop "run 2: no folder dialog"
fi
ui_poll 5 eval '[ -z "$(xdotool search --onlyvisible --name "^Browse for Folder\$" 2>/dev/null)" ]' \
  || stop "run 2: the folder dialog stayed open"
check "run 2: the installer window is the active one again after the dialog" ui_poll 5 installer_focused
ui_click "创建桌面快捷"
sleep 0.3
ui_click "立即安装小"
product="$chosen/Zorvane"
check "run 2: unpacked into the folder with blanks" ui_poll 10 test -f "$product/Zorvane.exe"
ui_poll 20 finished || stop "run 2: no finish page within 20 s"
check_product "run 2" "$product"
check "run 2: no desktop link" eval '[ ! -e "$desktop/Zorvane.lnk" ]'
check "run 2: no Start Menu folder" eval '[ ! -e "$start_menu/Zorvane" ]'

ui_click "关闭"
ui_poll 5 ui_box_shown || stop "run 2: the close mark asked nothing"
watch_closing "run 2" ui_answer_box 1 2
expect_exit_zero "run 2"
check "run 2: the close mark started no program" eval '! stand_in_shown'
check "run 2: and made no website link" eval '[ ! -e "$desktop/Zorvane官网.lnk" ]'
