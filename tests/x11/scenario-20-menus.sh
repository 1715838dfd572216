#!/usr/bin/env bash
# The main window's menus by their letters, the preferences dialog, the
# about box and the repair refused while the organizer is open.
. "$(dirname "$0")/lib.sh"
x11_begin
app_start
wait_main
expect_painted main "$APP_MAIN"

# The File menu (its letter is the organizer's Find), then every other
# menu of the bar by its letter; Escape closes them.
open_file_menu
expect_dark "menu f" "$(shot menu-f)" $(geometry "$(popup_windows | sed -n 1p)")
keys "$APP_MAIN" Escape Escape
until_true "$X11_TIMEOUT" no_popup || fail "the File menu stayed open"
for letter in c r m o h; do
  keys "$APP_MAIN" "alt+$letter"
  until_true "$X11_TIMEOUT" popup_open || fail "Alt+$letter opened no menu"
  menu=$(popup_windows | sed -n 1p)
  img=$(shot "menu-$letter")
  read -r x y w h <<<"$(geometry "$menu")"
  expect_dark "menu $letter" "$img" "$x" "$y" "$w" "$h"
  keys "$APP_MAIN" Escape Escape
  until_true "$X11_TIMEOUT" no_popup || fail "the menu of Alt+$letter stayed open"
done

# Options > Preferences: a dialog border (fixed size, a close box only);
# Escape cancels it.
keys "$APP_MAIN" alt+o p
prefs=$(wait_window '^Preferences$')
expect_window "$prefs"
expect_painted preferences "$prefs"
expect_dialog_border preferences "$prefs"
keys "$prefs" ctrl+Tab
shot preferences-billing >/dev/null
keys "$prefs" Escape
wait_gone "$prefs"

# Help > About: painted, and Enter closes it.
keys "$APP_MAIN" alt+h a
about=$(wait_window '^About$')
expect_window "$about"
expect_painted about "$about"
expect_dialog_border about "$about"
keys "$about" Return
wait_gone "$about"

# File > Repair Database with the organizer open: the warning, nothing else.
open_file_menu
keys "$APP_MAIN" r
warning=$(wait_window '^Warning$')
expect_window "$warning"
expect_painted repair-refused "$warning"
keys "$warning" Return
wait_gone "$warning"

# File > Organizer brings the open organizer back: no new window.
open_file_menu
keys "$APP_MAIN" o
expect_painted organizer-again "$APP_MAIN"
app_exit
