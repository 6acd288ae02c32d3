#!/usr/bin/env bash
# The installer under Wine on a virtual 1920x1080 X screen, as a user sees
# it: the window's size and centred place, the first page with its Chinese
# captions and the header picture as a reference scaling of it has it,
# tmp.zip in the temporary folder; then, frame by frame, the custom-install
# link keeping its pixels when disabled, a page fold drawing the licence
# text with the rest of each strip, the install button's hover look going
# when the pointer leaves during the fold, and the close mark's after the
# box that tells of the failed unpacking (the prefix has no drive D:);
# a drag by the header picture, then a close message from another program,
# the start window that follows, and exit code 0 once that is closed too.
#
#   installer_window_test.sh --exe ZorvaneSetup.exe --archive payload.zip \
#       --header header.jpg --close-tool close_window.exe --work DIR
#
# Everything it makes stays in DIR (a fresh Wine prefix, logs, the
# screenshot). It ends only what it started. The i686 product runs under
# wine32, the x86-64 twin under wine64 (wine_env.sh); the first line says
# which.
set -uo pipefail

while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --archive) archive="$2"; shift 2 ;;
    --header) header_picture="$2"; shift 2 ;;
    --close-tool) close_tool="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
: "${exe:?--exe}" "${archive:?--archive}" "${header_picture:?--header}"
: "${close_tool:?--close-tool}" "${work:?--work}"

readonly screen_w=1920 screen_h=1080 window_w=600 window_h=450
readonly window_x=$(((screen_w - window_w) / 2)) window_y=$(((screen_h - window_h) / 2))

passed=0
failed=0
ok() { echo "ok   $*"; passed=$((passed + 1)); }
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
# A failure after which the later steps mean nothing.
stop() { fail "$@"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/wine_env.sh"
source "$(dirname "$0")/installer_ui.sh"
ui_dir="$work"

cleanup() {
  local code=$?
  if [ -n "$setup_pid" ] && kill -0 "$setup_pid" 2>/dev/null; then kill "$setup_pid" 2>/dev/null; fi
  ui_record_end_all
  wine_env_stop
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] && exit "$code"
  exit 1
}
setup_pid=""
trap cleanup EXIT

# Runs COMMAND every 0.1 s until it succeeds (true) or SECONDS have passed.
poll() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# --- Which build, which Wine; a virtual screen; a fresh prefix --------------
wine_env_use "$exe" "$work/prefix" 2>"$work/wine.log" || stop "$(cat "$work/wine.log")"
wine_env_describe "$exe"
[ "$(wine_env_arch_of "$close_tool")" = "$WINEARCH" ] \
  || stop "$close_tool is not built for $WINEARCH like $exe"
wine_env_start_screen "${screen_w}x${screen_h}" "$work" 2>"$work/wine.log" || stop "$(cat "$work/wine.log")"
wine_env_make_prefix "$work/wineboot.log" 2>"$work/wine.log" || stop "$(cat "$work/wine.log")"

temp_dir="$(wine_env_temp_dir)" || stop "no temporary folder in the Wine prefix"
rm -f "$temp_dir/tmp.zip"

# --- Start ------------------------------------------------------------------
"$WINELOADER" "$exe" >"$work/setup.log" 2>&1 &
setup_pid=$!

# Shown top-level windows titled exactly "Zorvane", as "id x y w h" lines.
shown_windows() {
  local id geometry
  for id in $(xdotool search --onlyvisible --name '^Zorvane$' 2>/dev/null); do
    geometry="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    eval "$geometry"
    echo "$id $X $Y $WIDTH $HEIGHT"
  done
}
# Sets `found` to "id x y" of the shown window of that size.
find_window() {
  found="$(shown_windows | awk -v w="$1" -v h="$2" '$4 == w && $5 == h { print $1, $2, $3; exit }')"
  [ -n "$found" ]
}
window_at() { find_window "$1" "$2" && [ "${found#* }" = "$3 $4" ]; }

# Polled rather than `xdotool search --sync`, which dies on an X error when a
# window it is looking at goes away meanwhile (Wine's own helper windows do).
window_titled_zorvane() { [ -n "$(xdotool search --onlyvisible --name '^Zorvane$' 2>/dev/null)" ]; }
poll 30 window_titled_zorvane \
  || stop "no window titled Zorvane within 30 s (see $work/setup.log)"
# The opening transition zooms the window in; it settles at its own size.
if poll 10 window_at "$window_w" "$window_h" "$window_x" "$window_y"; then
  ok "installer window ${window_w}x${window_h} at $window_x,$window_y, centred"
else
  stop "installer window not ${window_w}x${window_h} at $window_x,$window_y: $(shown_windows | tr '\n' ';')"
fi
window_id="${found%% *}"

# --- tmp.zip ------------------------------------------------------------------
same_archive() { cmp -s "$archive" "$temp_dir/tmp.zip"; }
if poll 10 same_archive; then
  ok "tmp.zip in the temporary folder equals the carried archive ($(stat -c %s "$archive") bytes)"
else
  fail "tmp.zip in $temp_dir does not equal $archive"
fi

# --- The first page, as drawn ---------------------------------------------------
sleep 0.5
shot="$work/first_page.png"
import -window root "$shot" 2>"$work/import.log" || stop "no screenshot (see $work/import.log)"
echo "screenshot: $shot"

# The caption "立即安装" of the big install button (171,332 in the window,
# 250x53), white on the button: CJK glyphs stack several horizontal strokes,
# so some columns through the caption cross 4 or more of them, which no Latin
# letter, question mark or hollow box of a missing font does. The threshold
# lies halfway between the button's mean and the white of the caption.
caption="$work/install_caption.png"
convert "$shot" -crop "200x33+$((window_x + 171 + 25))+$((window_y + 332 + 10))" +repage \
  -colorspace Gray "$caption"
level=$(convert "$caption" -format '%[fx:(mean + maxima) / 2 * 100]' info:)
read -r strokes columns < <(convert "$caption" -threshold "$level%" -compress none pbm:- \
  | awk 'NR == 1 { next } NR == 2 { w = $1; h = $2; next }
         { for (i = 1; i <= NF; i++) bits[n++] = $i }
         END { for (c = 0; c < w; c++) {
                 t = 0
                 for (r = 1; r < h; r++) if (bits[r * w + c] != bits[(r - 1) * w + c]) t++
                 if (t > most) most = t
                 if (t >= 8) dense++ }
               print most / 2, dense + 0 }')
if [ "${strokes%.*}" -ge 4 ] && [ "$columns" -ge 3 ]; then
  ok "install button caption drawn in CJK glyphs (up to $strokes strokes in a column, $columns such columns)"
else
  fail "install button caption not drawn in CJK glyphs (up to $strokes strokes in a column; see $caption)"
fi

# The header picture (600x300 at the window's top left), decoded apart from the
# window while it was made and drawn whole: a picture of many colours, not the
# white ground with the few of the captions over it.
header="$work/header.png"
convert "$shot" -crop "600x300+$window_x+$window_y" +repage "$header"
colours=$(convert "$header" -format '%k' info:)
if [ "$colours" -ge 1000 ]; then
  ok "header picture drawn ($colours colours)"
else
  fail "header picture not drawn ($colours colours; see $header)"
fi

# Against the carried picture scaled by a box filter of the same size, below
# the caption and the close mark: a picture scaled well comes within a few
# levels of it everywhere (53 dB), one with its colours swapped or rows
# missing falls far below.
reference="$work/header_reference.png"
convert "$header_picture" -filter Box -resize '600x300!' -crop 600x270+0+30 +repage "$reference"
convert "$header" -crop 600x270+0+30 +repage "$work/header_below_captions.png"
psnr=$(compare -metric PSNR "$work/header_below_captions.png" "$reference" null: 2>&1 | awk '{ print $1 }')
if awk -v p="$psnr" 'BEGIN { exit !(p + 0 >= 40) }'; then
  ok "header picture as its box-filter scaling has it ($psnr dB, at least 40)"
else
  fail "header picture unlike its box-filter scaling ($psnr dB, below 40; see $header)"
fi

# --- Frame by frame -------------------------------------------------------------
# Runs the frame check CHECK on FILE, saying WHAT.
frames_check() {
  local what="$1" said
  shift
  if said=$(ui_frames "$@" 2>&1); then ok "$what: $said"; else fail "$what: $said"; fi
}

# Unticking 已阅读并同意 disables the custom-install link, drawn as before.
link_frames="$work/disabled_link.frm"
ui_record 488 414 96 26 "$link_frames"
link_recorder=$ui_recorder
ui_click "已阅读同意"
ui_poll 5 ui_settled
ui_record_end "$link_recorder"
frames_check "the disabled custom-install link keeps its pixels" same "$link_frames"
ui_click "已阅读同意"

# With the licence panel open, from the custom-install page back to the
# first: the fold's strips through the licence text.
ui_click "用户使用许可协议"
ui_poll 5 ui_settled
ui_click "自定义安装"
ui_poll 5 ui_settled
strip_frames="$work/licence_fold.frm"
ui_record 40 290 560 90 "$strip_frames"
strip_recorder=$ui_recorder
ui_click "返回"
ui_poll 5 ui_settled
ui_record_end "$strip_recorder"
frames_check "each step of the fold draws its strip of the licence text with the rest" \
  steps-whole "$strip_frames"
ui_click "协议关闭"
ui_poll 5 ui_settled

# 立即安装 with the pointer resting on it, then on the close mark: the
# button's hover look goes as soon as the fold has taken the window from
# under the pointer, while the button's rows above it still show; the
# mark's as soon as the box that tells of the failed unpacking (no drive D:
# here) disables the window.
button_frames="$work/install_button.frm" mark_frames="$work/close_mark.frm"
ui_record 171 332 250 18 "$button_frames"  # the rows above the pointer
button_recorder=$ui_recorder
ui_record 568 3 34 26 "$mark_frames"
mark_recorder=$ui_recorder
ui_point "立即安装"
sleep 0.3
# On to the mark once the fold has cut the button off, well before the
# unpacking begins: watched from before the click, the cut lasts a few steps.
ui_frames wait-blank "$((ui_window_x + 171))" "$((ui_window_y + 332))" 250 18 >"$work/cut.log" &
cut_watcher=$!
ui_poll 10 grep -qs ready "$work/cut.log"
xdotool click 1
wait "$cut_watcher" || fail "the fold did not cut the install button off"
ui_point "关闭"
if ui_poll 15 ui_box_shown; then
  sleep 0.3
  ui_record_end "$button_recorder"
  ui_record_end "$mark_recorder"
  ui_answer_box 1 1
  ui_poll 5 eval '! ui_box_shown'
  ui_poll 5 ui_settled
else
  fail "no box told of the failed unpacking"
fi
frames_check "the install button's hover look goes once the fold leaves the pointer outside" \
  look-gone "$button_frames" 3AA0FF
# The mark is thin and drawn smooth over the picture: reddish pixels count.
frames_check "the close mark's hover look goes when the box disables the window" \
  look-gone "$mark_frames" FF0000 --tolerance 64

# --- A drag by the header picture ---------------------------------------------
# A point on the header picture that no control covers.
grab_x=$((window_x + 300)) grab_y=$((window_y + 250))
readonly dx=60 dy=-40
xdotool mousemove "$grab_x" "$grab_y"
sleep 0.2
xdotool mousedown 1
sleep 0.2
for step in 1 2 3 4; do
  xdotool mousemove "$((grab_x + dx * step / 4))" "$((grab_y + dy * step / 4))"
  sleep 0.1
done
xdotool mouseup 1
if poll 5 window_at "$window_w" "$window_h" "$((window_x + dx))" "$((window_y + dy))"; then
  ok "dragged by the header picture to $((window_x + dx)),$((window_y + dy))"
else
  fail "drag by the header picture: window at $(shown_windows | tr '\n' ';'), wanted $((window_x + dx)),$((window_y + dy))"
fi

# --- Closed by another program; the start window follows --------------------
"$WINELOADER" "$close_tool" Zorvane "$window_w" "$window_h" >>"$work/close.log" 2>&1 \
  || stop "could not send WM_CLOSE to the installer window (see $work/close.log)"
installer_gone() { ! xdotool getwindowname "$window_id" >/dev/null 2>&1 || ! find_window "$window_w" "$window_h"; }
poll 10 installer_gone && ok "installer window closed by WM_CLOSE" || fail "installer window still shown after WM_CLOSE"
if poll 10 window_at "$screen_w" "$screen_h" 0 0; then
  ok "start window ${screen_w}x${screen_h} shown after the installer window went"
else
  stop "no start window after the close: $(shown_windows | tr '\n' ';')"
fi
# It shows the header picture, drawn whole: a screen of many colours.
start_shot="$work/start_window.png"
start_drawn() {
  import -window root "$start_shot" 2>>"$work/import.log" \
    && [ "$(convert "$start_shot" -format '%k' info:)" -ge 1000 ]
}
if poll 10 start_drawn; then
  ok "start window drawn with its picture ($start_shot)"
else
  fail "start window not drawn (see $start_shot)"
fi

"$WINELOADER" "$close_tool" Zorvane "$screen_w" "$screen_h" >>"$work/close.log" 2>&1 \
  || stop "could not send WM_CLOSE to the start window (see $work/close.log)"
setup_ended() { ! kill -0 "$setup_pid" 2>/dev/null; }
poll 10 setup_ended || stop "the installer did not end after its start window was closed"
wait "$setup_pid"
code=$?
setup_pid=""
[ "$code" -eq 0 ] && ok "installer ended with exit code 0" || fail "installer ended with exit code $code"
