# Shell library of the display tests: the real program on Xvfb with a window
# manager, driven by xdotool and checked by screenshots.
#
# Adding a window: write tests/x11/scenario-<NN>-<name>.sh (run-x11.sh runs
# them in the order of their names, each in a shell of its own, on its own
# display and with a fresh program; nothing else to register). Pick the next
# free number; keep a scenario under a minute. It reads like this:
#
#   . "$(dirname "$0")/lib.sh"
#   x11_begin                       # Xvfb + openbox ("x11_begin none": no WM)
#   app_start                       # fresh registry and data folders
#   wait_main                       # sets APP_MAIN, the main window's id
#   keys "$APP_MAIN" alt+o p        # Options > Preferences, by the letters
#   w=$(wait_window '^Preferences$')
#   expect_window "$w"              # asked for: not a stray window
#   expect_painted prefs "$w"       # on screen, not blank, text painted;
#                                   # keeps $X11_OUT/<scenario>-prefs.png
#   keys "$w" Escape; wait_gone "$w"
#   X11_EXPECTED=()                 # back to the main window alone
#   app_exit                        # File > Exit; fails unless it ends with 0
#
# Data: app_start once and app_exit make the tables; app_sql then writes
# rows into the Shared tables before the next app_start. app_kill ends the
# program as a crash would. Alt+F is the organizer's "&Find": open_file_menu
# opens the File menu. Checks on pictures: shot, expect_dark (a rectangle
# holds text), window_dark_share, popup_windows (open menus and lists).
#
# Every wait is bounded (X11_TIMEOUT seconds, 15 by default) and fails the
# scenario with a screenshot (<scenario>-failed.png) and the program's
# output. The checks fail on a window of the program nobody asked for (an
# error box) and on a program that is gone. Screenshots stay in build/x11/
# for a person to look at.

set -euo pipefail

X11_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
X11_OUT=${X11_OUT:-$X11_ROOT/build/x11}
X11_TIMEOUT=${X11_TIMEOUT:-15}
X11_SCENARIO=${X11_SCENARIO:-$(basename "$0" .sh)}
X11_SCENARIO=${X11_SCENARIO#scenario-}
X11_WORK=
X11_XVFB_PID=
X11_WM_PID=
APP_PID=
APP_MAIN=
# Windows of the program that a check expects (ids), besides the main one.
X11_EXPECTED=()

mkdir -p "$X11_OUT"

fail() {
  echo "FAIL [$X11_SCENARIO]: $*" >&2
  if [ -n "${DISPLAY:-}" ] && [ -n "$X11_XVFB_PID" ]; then
    import -display "$DISPLAY" -window root "$X11_OUT/$X11_SCENARIO-failed.png" 2>/dev/null \
      && echo "  screenshot: $X11_OUT/$X11_SCENARIO-failed.png" >&2
    x11_list_windows >&2 || true
  fi
  if [ -n "$X11_WORK" ] && [ -s "$X11_WORK/app.log" ]; then
    echo "  program output:" >&2
    sed 's/^/    /' "$X11_WORK/app.log" | tail -20 >&2
  fi
  exit 1
}

note() { echo "  [$X11_SCENARIO] $*"; }

x11_cleanup() {
  local rc=$?
  [ -n "$APP_PID" ] && kill -9 "$APP_PID" 2>/dev/null || true
  [ -n "$X11_WM_PID" ] && kill "$X11_WM_PID" 2>/dev/null || true
  [ -n "$X11_XVFB_PID" ] && kill "$X11_XVFB_PID" 2>/dev/null || true
  [ -n "$X11_XVFB_PID" ] && wait "$X11_XVFB_PID" 2>/dev/null || true
  [ -n "$X11_WORK" ] && rm -rf "$X11_WORK"
  exit $rc
}
trap x11_cleanup EXIT

# Polls a command until it succeeds; false after the time-out. The command
# runs anew each time: "until_true 5 test -n "$(x)"" would look at x once.
#   until_true SECONDS command args...
until_true() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.05
  done
}

# Starts Xvfb on a free display (X11_SCREEN, 1280x800 by default), and
# openbox unless told "none".
x11_begin() {
  local wm=${1:-openbox}
  [ -n "$X11_WORK" ] || X11_WORK=$(mktemp -d)
  # The server picks a free display itself and tells its number: several
  # runs may start at once.
  rm -f "$X11_WORK/display"
  unset DISPLAY
  Xvfb -displayfd 3 -screen 0 "${X11_SCREEN:-1280x800}x24" -nolisten tcp -noreset \
    3>"$X11_WORK/display" >"$X11_WORK/xvfb.log" 2>&1 &
  X11_XVFB_PID=$!
  until_true 10 grep -qs '[0-9]' "$X11_WORK/display" || fail "Xvfb did not start: $(tail -3 "$X11_WORK/xvfb.log")"
  export DISPLAY=":$(tr -dc 0-9 <"$X11_WORK/display")"
  until_true 10 xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
  if [ "$wm" = openbox ]; then
    openbox --sm-disable >"$X11_WORK/wm.log" 2>&1 &
    X11_WM_PID=$!
    until_true "$X11_TIMEOUT" wm_running || fail "openbox did not start"
  fi
  # The pointer rests off every window, so that no tool tip comes up.
  xdotool mousemove 0 0
}

# Ends the display (and the program, if it runs) and starts a new one; the
# program's folders and registry stay.
#   x11_restart [openbox|none]
x11_restart() {
  [ -n "$APP_PID" ] && app_kill
  [ -n "$X11_WM_PID" ] && kill "$X11_WM_PID" 2>/dev/null || true
  [ -n "$X11_WM_PID" ] && wait "$X11_WM_PID" 2>/dev/null || true
  kill "$X11_XVFB_PID" 2>/dev/null || true
  wait "$X11_XVFB_PID" 2>/dev/null || true
  X11_WM_PID=
  X11_XVFB_PID=
  x11_begin "${1:-openbox}"
}

wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts the program from build/ in a fresh folder (it keeps its tables
# beside the executable) with a fresh registry. A second call starts it
# again on the same folders.
app_start() {
  local app="$X11_WORK/app"
  if [ ! -x "$app/stormledger" ]; then
    mkdir -p "$app" "$X11_WORK/registry" "$X11_WORK/config"
    mkdir -m 0700 -p "$X11_WORK/runtime"
    [ -x "$X11_ROOT/build/app/stormledger" ] || fail "build/app/stormledger is missing (scripts/build)"
    cp "$X11_ROOT/build/app/stormledger" "$app/"
  fi
  X11_EXPECTED=()
  APP_MAIN=
  (
    cd "$X11_WORK"
    export STORMLEDGER_REGISTRY_DIR="$X11_WORK/registry"
    export XDG_CONFIG_HOME="$X11_WORK/config"
    export XDG_RUNTIME_DIR="$X11_WORK/runtime"
    export QT_QPA_PLATFORM=xcb
    unset STORMLEDGER_SCREENSHOT
    exec "$app/stormledger" >>"$X11_WORK/app.log" 2>&1
  ) &
  APP_PID=$!
}

app_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

# The Shared tables of the program's folder (the program not running).
app_db() { echo "$X11_WORK/app/Shared/tables.sqlite"; }
app_sql() { sqlite3 "$(app_db)" "$@"; }

# Kills the program as a crash would (NormalShutdown stays false).
app_kill() {
  kill -9 "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
}

# Ends the program by File > Exit (or, given "close", by the window
# manager's close, Alt+F4) and checks that it ends cleanly.
app_exit() {
  [ -n "$APP_MAIN" ] || wait_main
  expect_no_stray_windows
  if [ "${1:-}" = close ]; then
    keys "$APP_MAIN" alt+F4
  else
    # Alt+F is the organizer's Find: the File menu opens by a click.
    open_file_menu
    keys "$APP_MAIN" x
  fi
  until_true "$X11_TIMEOUT" sh -c "! kill -0 $APP_PID 2>/dev/null" || fail "the program did not end after File > Exit"
  local rc=0
  wait "$APP_PID" || rc=$?
  APP_PID=
  [ $rc -eq 0 ] || fail "the program ended with status $rc"
}

# Opens the main window's File menu with the mouse (its letter belongs to
# the organizer's "&Find" while the organizer is open). Not with a
# maximised child, whose icon then comes first in the menu bar.
open_file_menu() {
  focus "$APP_MAIN"
  xdotool mousemove --window "$APP_MAIN" 12 10 click 1 mousemove 0 0
  until_true "$X11_TIMEOUT" popup_open || fail "the File menu did not open"
  settle_events
}

# Visible windows of the program (ids), override-redirect ones (menus, tool
# tips, the combo's list) left out.
app_windows() {
  [ -n "$APP_PID" ] || return 0
  local w
  for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && continue
    echo "$w"
  done
}

# The program's override-redirect windows on screen: popup menus, drop-down
# lists, tool tips.
popup_windows() {
  [ -n "$APP_PID" ] || return 0
  local w
  for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$w"
  done
  return 0
}

popup_open() { [ -n "$(popup_windows)" ]; }
no_popup() { [ -z "$(popup_windows)" ]; }

x11_list_windows() {
  echo "  windows of the program:"
  local w
  for w in $(app_windows); do
    echo "    $w \"$(xdotool getwindowname "$w" 2>/dev/null)\""
  done
}

window_name() { xdotool getwindowname "$1" 2>/dev/null; }

# The id of the program's visible window whose title matches the extended
# regular expression; waits for it.
find_window() {
  local w
  for w in $(app_windows); do
    if window_name "$w" | grep -Eq -- "$1"; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

wait_window() {
  local pattern=$1 limit=${2:-$X11_TIMEOUT} end w
  end=$((SECONDS + limit))
  while :; do
    app_running || fail "the program ended while waiting for \"$pattern\""
    if w=$(find_window "$pattern"); then
      # Mapped is not yet painted: wait until its first paint has settled.
      wait_settled "$w"
      echo "$w"
      return 0
    fi
    [ $SECONDS -lt $end ] || fail "no window \"$pattern\" within ${limit}s"
    sleep 0.05
  done
}

# Waits for the main window (a normal window titled "Stormledger...", not
# a box of the same title) and keeps its id in APP_MAIN.
wait_main() {
  local end=$((SECONDS + ${1:-$X11_TIMEOUT})) w
  while :; do
    app_running || fail "the program ended before its main window came"
    for w in $(app_windows); do
      window_name "$w" | grep -q '^Stormledger' || continue
      xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && continue
      xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && continue
      APP_MAIN=$w
      wait_settled "$w"
      return 0
    done
    [ $SECONDS -lt $end ] || fail "no main window within ${1:-$X11_TIMEOUT}s"
    sleep 0.05
  done
}

wait_gone() {
  local w=$1
  until_true "$X11_TIMEOUT" sh -c "! xwininfo -id $w 2>/dev/null | grep -q IsViewable" \
    || fail "window \"$(window_name "$w")\" did not go"
}

# Waits until two screenshots of a window in a row are the same.
wait_settled() {
  local w=$1 a b end
  end=$((SECONDS + X11_TIMEOUT))
  a=$(window_hash "$w")
  while :; do
    sleep 0.1
    b=$(window_hash "$w")
    [ -n "$b" ] && [ "$a" = "$b" ] && return 0
    [ $SECONDS -lt $end ] || return 0
    a=$b
  done
}

window_hash() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -c1-32; }
main_hash() { window_hash "$APP_MAIN"; }
# The main window looks different from the hash given.
main_changed_from() { [ "$(main_hash)" != "$1" ]; }

# A double click on the organizer's first listed claim is its "&Edit".
open_listed_claim() {
  local before
  before=$(main_hash)
  focus "$APP_MAIN"
  xdotool mousemove --window "$APP_MAIN" 310 177 click --repeat 2 --delay 80 1 mousemove 0 0
  until_true "$X11_TIMEOUT" main_changed_from "$before" || fail "a double click on the claim opened nothing"
  settle_events
}

# Sends keys to a window (each argument one xdotool key, as alt+f or Escape).
keys() {
  local w=$1
  shift
  focus "$w"
  local k
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    settle_events
  done
}

focus() {
  if wm_running; then
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
  else
    xdotool windowfocus --sync "$1"
  fi
}

# Lets the program take in what it was sent: a round trip through the
# server, then until the screen stops changing.
settle_events() {
  xdpyinfo >/dev/null 2>&1 || true
  wait_settled root
}

# Screenshot of the whole screen: $X11_OUT/<scenario>-<name>.png
shot() {
  local f="$X11_OUT/$X11_SCENARIO-$1.png"
  import -window root "$f" || fail "cannot take the screenshot $1"
  echo "$f"
}

# Geometry of a window in screen coordinates: X Y W H.
geometry() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}

# Share (0..1) of dark pixels (luminance below 45%) of a rectangle
#   dark_share IMAGE X Y W H
dark_share() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -threshold 45% \
    -format '%[fx:1-mean]' info:
}

# Share of dark pixels of a window as it is on screen now (0 when it is gone).
window_dark_share() {
  { import -window "$1" png:- 2>/dev/null || true; } \
    | convert - -colorspace Gray -threshold 45% -format '%[fx:1-mean]' info: 2>/dev/null || echo 0
}

# Fails unless a rectangle of a screenshot holds at least MIN (a share,
# 0.002 by default) of dark pixels and at most half: text or lines painted
# on a light ground (a window never painted shows black).
#   expect_dark NAME IMAGE X Y W H [MIN]
expect_dark() {
  local name=$1 img=$2 min=${7:-0.002} s
  s=$(dark_share "$img" "$3" "$4" "$5" "$6")
  awk -v s="$s" -v m="$min" 'BEGIN { exit !(s >= m && s <= 0.5) }' \
    || fail "$name: no painted text in ${5}x${6}+${3}+${4} of $(basename "$img") (dark share $s)"
}

# Fails when a window is blank (one colour) or missing, or when the program
# shows a window nobody asked for.
#   expect_painted NAME WINDOW-ID
expect_painted() {
  local name=$1 w=$2 img
  xwininfo -id "$w" 2>/dev/null | grep -q IsViewable || fail "$name: the window is not on screen"
  img=$(shot "$name")
  read -r x y wd ht <<<"$(geometry "$w")"
  local sd
  sd=$(convert "$img" -crop "${wd}x${ht}+${x}+${y}" +repage -colorspace Gray -format '%[fx:standard_deviation]' info:)
  awk -v s="$sd" 'BEGIN { exit !(s > 0.01) }' || fail "$name: the window is blank"
  expect_dark "$name" "$img" "$x" "$y" "$wd" "$ht"
  expect_no_stray_windows
}

# The windows of the program must be the main window and those a check
# named with expect_window; anything else is an error box or a stray.
expect_window() { X11_EXPECTED+=("$1"); }
expect_no_stray_windows() {
  local w e ok
  app_running || fail "the program is no longer running"
  for w in $(app_windows); do
    [ "$w" = "$APP_MAIN" ] && continue
    ok=
    for e in "${X11_EXPECTED[@]}"; do [ "$w" = "$e" ] && ok=1; done
    [ -n "$ok" ] && continue
    fail "a window nobody asked for: \"$(window_name "$w")\""
  done
}

# The title-bar hints a window gives the window manager, read back from the
# server: the Motif hints' functions and decorations (numbers) and the
# size limits. A window manager may draw its own buttons anyway (openbox
# keeps its iconify box and a disabled maximise box), so what the program
# asked for is checked here, and what the manager allows by its actions.
#   mwm_field WINDOW 1|2     (1: functions, 2: decorations; empty: none set)
mwm_field() {
  local v
  v=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/^_MOTIF_WM_HINTS([^)]*) = //p' | tr -d ' ')
  [ -n "$v" ] || return 0
  local flags
  flags=$(cut -d, -f1 <<<"$v")
  # A field counts only when the flags say it is set.
  (((flags & $2) != 0)) && echo $(($(cut -d, -f$(($2 == 1 ? 2 : 3)) <<<"$v"))) || true
}
size_limits_fixed() {
  local hints min max
  hints=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null)
  min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
  max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
  [ -n "$min" ] && [ "$min" = "$max" ]
}
# Motif bits: functions resize 2, minimise 8, maximise 16, close 32;
# decorations minimise 32, maximise 64.

# A dialog border: a close box and nothing else, and a size of its own that
# the window manager will not change (no resize or maximise action).
#   expect_dialog_border NAME WINDOW
expect_dialog_border() {
  local name=$1 w=$2 fn dec actions
  fn=$(mwm_field "$w" 1)
  dec=$(mwm_field "$w" 2)
  [ -n "$fn" ] && ((fn & 32)) && ! ((fn & 24)) \
    || fail "$name: the window manager is not told \"close only\" (Motif functions ${fn:-none})"
  [ -n "$dec" ] && ! ((dec & 96)) || fail "$name: minimise or maximise decorations asked for (${dec:-none})"
  size_limits_fixed "$w" || fail "$name: the dialog can be resized ($(xprop -id "$w" WM_NORMAL_HINTS | tr '\n\t' '  '))"
  if wm_running; then
    actions=$(xprop -id "$w" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    ! grep -Eq '_NET_WM_ACTION_(MAXIMIZE|RESIZE)' <<<"$actions" \
      || fail "$name: the window manager lets it be resized or maximised ($actions)"
  fi
}

# No title-bar button at all: neither close nor minimise nor maximise.
#   expect_no_title_buttons NAME WINDOW
expect_no_title_buttons() {
  local name=$1 w=$2 fn
  fn=$(mwm_field "$w" 1)
  [ -n "$fn" ] && ! ((fn & 56)) || fail "$name: title-bar functions asked for (Motif functions ${fn:-none})"
  size_limits_fixed "$w" || fail "$name: the window can be resized"
}

# Room for the whole caption in openbox's title bar: the window at least as
# wide as the caption in the title font (sans 8 bold, as openbox's rc.xml
# has it) and the four boxes beside it (icon, iconify, maximise, close),
# each about a text line high. openbox cuts a longer caption in the middle.
#   expect_caption_room NAME WINDOW
expect_caption_room() {
  local name=$1 w=$2 caption tw th wd need
  caption=$(window_name "$w")
  read -r tw th < <(convert -density 96 -font DejaVu-Sans-Bold -pointsize 8 label:"$caption" -format '%w %h\n' info:)
  read -r _ _ wd _ < <(geometry "$w")
  need=$((tw + 4 * (th + 4) + 16))
  [ "$wd" -ge "$need" ] || fail "$name: \"$caption\" needs $need pixels of title bar, the window is $wd wide"
}
