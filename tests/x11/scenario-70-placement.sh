#!/usr/bin/env bash
# The main window's place survives restarts under a window manager: moved,
# it comes back where it was, run after run (no creeping by the frame);
# closed maximised, it comes back maximised and, restored, at its old place.
. "$(dirname "$0")/lib.sh"
x11_begin

# Where the inner window stands on the screen: X Y W H.
inner() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
maximised() { xprop -id "$APP_MAIN" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
not_maximised() { ! maximised; }
# The window manager's title bar toggles the maximised state on a double click.
toggle_maximised() {
  local x y
  read -r x y _ <<<"$(inner "$APP_MAIN")"
  xdotool mousemove $((x + 300)) $((y - 8)) click --repeat 2 --delay 60 1 mousemove 0 0
}
at() { [ "$(inner "$APP_MAIN")" = "$1" ]; }

app_start
wait_main
xdotool windowmove --sync "$APP_MAIN" 160 120
settle_events
placed=$(inner "$APP_MAIN")
note "placed at $placed"
app_exit

for run in 2 3; do
  app_start
  wait_main
  until_true "$X11_TIMEOUT" at "$placed" || fail "run $run: the window came back at $(inner "$APP_MAIN"), not at $placed"
  app_exit
done

# Closed maximised: back maximised, and at its place once restored; twice.
app_start
wait_main
toggle_maximised
until_true "$X11_TIMEOUT" maximised || fail "the title bar's double click did not maximise the window"
settle_events
shot maximised >/dev/null
app_exit
for run in 1 2; do
  app_start
  wait_main
  until_true "$X11_TIMEOUT" maximised || fail "restart $run: the window did not come back maximised"
  settle_events
  toggle_maximised
  until_true "$X11_TIMEOUT" not_maximised || fail "restart $run: the double click did not restore the window"
  until_true "$X11_TIMEOUT" at "$placed" \
    || fail "restart $run: restored at $(inner "$APP_MAIN"), not at $placed"
  shot "restored-$run" >/dev/null
  if [ "$run" = 1 ]; then
    toggle_maximised
    until_true "$X11_TIMEOUT" maximised || fail "the window did not maximise again"
    settle_events
  fi
  app_exit
done

# And once more normal: still at its place.
app_start
wait_main
until_true "$X11_TIMEOUT" at "$placed" || fail "the last run came back at $(inner "$APP_MAIN"), not at $placed"
app_exit
