# The installer window as a user under Wine reaches it: where its controls
# are drawn, clicks on them, screenshots of it, and waits for what it shows.
# Sourced after wine_env.sh, with DISPLAY set by wine_env_start_screen.
#
#   source "$(dirname "$0")/installer_ui.sh"
#   ui_click "立即安装"                 # the middle of a control, in the window
#   ui_shot "$work/first_page.png"      # the window alone
#   ui_poll 10 ui_finish_page_shown     # any test, every 0.1 s, up to 10 s
#   ui_record 0 0 600 450 "$work/a.frm"  # every frame of a part of the window ...
#   ui_record_end "$ui_recorder"         # ... until then (window_frames.py)

readonly ui_screen_w=1920 ui_screen_h=1080 ui_window_w=600 ui_window_h=450
readonly ui_window_x=$(((ui_screen_w - ui_window_w) / 2)) ui_window_y=$(((ui_screen_h - ui_window_h) / 2))

# The middle of each control the tests press, in the window, from the places
# the window template gives them (a control on a page lies at the page's
# place plus its own).
declare -A ui_spot=(
  ["用户使用许可协议"]="172 427"
  ["协议关闭"]="510 61"
  ["立即安装"]="296 358"
  ["自定义安装"]="536 427"
  ["浏览"]="520 356"
  ["创建桌面快捷"]="46 395"
  ["立即安装小"]="424 414"
  ["返回"]="520 414"
  ["立即体验"]="182 372"
  ["完成安装"]="422 372"
  ["运行"]="254 287"
  ["官网"]="246 317"
  ["关闭"]="585 16"
  ["已阅读同意"]="40 427"
)

# Runs COMMAND every 0.1 s until it succeeds (true) or SECONDS have passed.
ui_poll() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Moves the pointer onto the named control where the window stands centred.
ui_point() {
  local spot="${ui_spot[$1]}"
  [ -n "$spot" ] || { echo "ui_point: no place for $1" >&2; return 1; }
  xdotool mousemove "$((ui_window_x + ${spot% *}))" "$((ui_window_y + ${spot#* }))"
}
# Clicks the named control, once the pointer has rested on it.
ui_click() {
  ui_point "$1" || return 1
  sleep 0.1
  xdotool click 1
}

# Records every frame of the part X Y W H of the window (where it stands
# centred) into FILE (tests/wine/window_frames.py), from the moment it
# returns until ui_record_end; sets ui_recorder to the recorder's id. Its
# output goes to FILE.log.
ui_recorders=()
ui_record() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/window_frames.py" record "$((ui_window_x + $1))" \
    "$((ui_window_y + $2))" "$3" "$4" "$5" --limit 120 >"$5.log" 2>&1 &
  ui_recorder=$!
  ui_recorders+=("$ui_recorder")
  ui_poll 10 grep -qs ready "$5.log"
}
# Ends the recorder ID, which writes its frames then.
ui_record_end() {
  kill -TERM "$1" 2>/dev/null
  wait "$1"
}
# Ends every recorder still running (for a test's clean-up).
ui_record_end_all() {
  local id
  for id in "${ui_recorders[@]}"; do kill -TERM "$id" 2>/dev/null; done
  ui_recorders=()
}
# Runs the check window_frames.py CHECK on FILE; its report goes to stdout.
ui_frames() { python3 "$(dirname "${BASH_SOURCE[0]}")/window_frames.py" "$@"; }

# Saves the window's part of the screen as FILE (a PNG).
ui_shot() {
  import -window root -crop "${ui_window_w}x${ui_window_h}+${ui_window_x}+${ui_window_y}" \
    +repage "$1" 2>/dev/null
}

# The colour of one pixel of the window, as ImageMagick writes it.
ui_pixel() {
  import -window root -crop "1x1+$((ui_window_x + $1))+$((ui_window_y + $2))" +repage \
    -format '%[pixel:p{0,0}]' info: 2>/dev/null
}

# The finish page stands where the header picture reached down to 300
# before: the white of the page at 20,260 instead of the picture.
ui_finish_page_shown() { [ "$(ui_pixel 20 260)" = "white" ] || [ "$(ui_pixel 20 260)" = "srgb(255,255,255)" ]; }

# The window has settled: two screenshots 0.3 s apart are the same.
ui_settled() {
  local a="$ui_dir/settle_a.png" b="$ui_dir/settle_b.png"
  ui_shot "$a" && sleep 0.3 && ui_shot "$b" &&
    [ "$(compare -metric AE "$a" "$b" null: 2>&1)" = "0" ]
}
ui_dir="${TMPDIR:-/tmp}"

# Shown top-level windows titled exactly TITLE of the size WxH: their ids.
ui_windows() {
  local id geometry
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    geometry="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    eval "$geometry"
    [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ] && echo "$id"
  done
}
ui_installer_shown() { [ -n "$(ui_windows Zorvane "$ui_window_w" "$ui_window_h")" ]; }

# Presses button N (1-based) of COUNT in the kit's message box titled "提示:".
# The buttons stand in a row against the box's right edge, 76 wide, 10
# apart when there are several, above a foot of 16 (message_box_window.cpp).
ui_answer_box() {
  local n="$1" count="$2" id geometry x
  id=$(xdotool search --onlyvisible --name '^提示:$' 2>/dev/null | head -n1)
  [ -n "$id" ] || return 1
  geometry="$(xdotool getwindowgeometry --shell "$id")" && eval "$geometry"
  if [ "$count" -gt 1 ]; then
    x=$((X + WIDTH - 24 - count * 86 + (n - 1) * 86 + 38))
  else
    x=$((X + WIDTH - 24 - 38))
  fi
  xdotool mousemove "$x" "$((Y + HEIGHT - 16 - 15))"
  sleep 0.1
  xdotool click 1
}
ui_box_shown() { [ -n "$(xdotool search --onlyvisible --name '^提示:$' 2>/dev/null)" ]; }

# Gives the prefix a drive D: that is the folder DIR, and a desktop folder of
# its own (Wine links the desktop to the Unix home; the installer's links go
# into the prefix instead). Sets ui_desktop. Call after wine_env_make_prefix.
ui_prepare_drives() {
  mkdir -p "$1"
  ln -sfn "$1" "$WINEPREFIX/dosdevices/d:"
  ui_desktop="$WINEPREFIX/drive_c/users/$(whoami)/Desktop"
  [ -L "$ui_desktop" ] && rm "$ui_desktop"
  mkdir -p "$ui_desktop"
}
