#!/usr/bin/env bash
# A day's work on a real display: a new claim filled in, two activities,
# an attachment and a photo; saved, closed and opened again from the
# organizer; two reports in the preview; the claim exported to a claim file
# and imported again; found and deleted.
. "$(dirname "$0")/lib.sh"
x11_begin
app_start
wait_main
app_exit

files="$X11_WORK/files"
mkdir -p "$files"
printf '%%PDF-1.4\nroof estimate\n' >"$files/Roof estimate.pdf"
convert -size 320x240 xc:skyblue -fill brown -draw "rectangle 40,60 280,200" -quality 85 "$files/roof.jpg"

app_start
wait_main
changed() { main_changed_from "$before"; }
# A click at a point of the main window's client area, then the screen
# settles.
click() {
  focus "$APP_MAIN"
  xdotool mousemove --window "$APP_MAIN" "$1" "$2" click 1 mousemove 0 0
  settle_events
}
type_text() {
  xdotool type --delay 15 "$1"
  settle_events
}
shared() { sqlite3 -readonly "$(app_db)" "$1" 2>/dev/null; }
shared_is() { [ "$(shared "$1")" = "$2" ]; }
# A menu of the main window's bar, opened by a click, and one of its letters.
menu() {
  click "$1" 9
  until_true "$X11_TIMEOUT" popup_open || fail "the menu at $1 did not open"
  keys "$APP_MAIN" "$2"
}
# A file dialog: the full name typed, Enter.
answer_file_dialog() {
  local w
  w=$(wait_window "$1")
  expect_window "$w"
  focus "$w"
  xdotool key ctrl+a
  type_text "$2"
  keys "$w" Return
  wait_gone "$w"
  X11_EXPECTED=()
}

# New: the claim window on its assignment page.
before=$(main_hash)
keys "$APP_MAIN" alt+n
until_true "$X11_TIMEOUT" changed || fail "New opened no claim window"
settle_events
click 390 89 # Today
click 270 117
type_text "26-0601"
click 270 285
type_text "Marsh"
click 700 89
type_text "12 Oak St"
click 700 145
type_text "Mobile"
click 700 257
type_text "Pat Quill"
shot assignment >/dev/null

# Two activities; then a click into the first one's text, typed at once,
# lands there.
click 132 57
click 30 94
click 510 166
type_text "Called insured."
click 30 94
click 510 244
type_text "Inspected roof."
click 510 166
type_text "Set inspection. "
shot activities >/dev/null

# An attachment and a photo, each by its page's New and the file dialog.
click 215 57
click 30 94
answer_file_dialog '^Open$' "$files/Roof estimate.pdf"
click 260 174
type_text "Contractor estimate"
shot attachment >/dev/null
click 497 57
click 30 94
answer_file_dialog '^Open$' "$files/roof.jpg"
click 395 182
type_text "Roof, north slope"
expect_painted photo "$APP_MAIN"

# Claim > Save, then the window's close: the organizer lists the claim.
menu 61 s
until_true "$X11_TIMEOUT" shared_is "select count(*) from Photo" 1 || fail "Save wrote no photo"
[ "$(shared "select FileNumber || ',' || LastName || ',' || Adjuster from Claim")" = "26-0601,Marsh,Pat Quill" ] \
  || fail "the saved claim: $(shared "select * from Claim")"
[ "$(shared "select count(*) from Attach")" = 1 ] || fail "Save wrote no attachment"
[ "$(shared "select group_concat(Description, '|') from (select ActivityDescription as Description from Activity order by ActivityId)")" \
  = "Set inspection. Called insured.|Inspected roof." ] \
  || fail "the saved activities: $(shared "select * from Activity")"
before=$(main_hash)
click 864 32
until_true "$X11_TIMEOUT" changed || fail "the claim window did not close"
settle_events
expect_painted organizer "$APP_MAIN"

# Edit opens it again; "&Reports" "&Photos" and "&Activity" in the preview.
before=$(main_hash)
keys "$APP_MAIN" alt+e
until_true "$X11_TIMEOUT" changed || fail "Edit opened no claim window"
settle_events
menu 116 p
w=$(wait_window '^Print Preview$')
expect_window "$w"
expect_painted photos-preview "$w"
keys "$w" Escape
wait_gone "$w"
X11_EXPECTED=()
menu 116 a
w=$(wait_window '^Activity Options$')
keys "$w" Return
wait_gone "$w"
w=$(wait_window '^Print Preview$')
expect_window "$w"
expect_painted activity-preview "$w"
keys "$w" Escape
wait_gone "$w"
X11_EXPECTED=()
before=$(main_hash)
click 864 32
until_true "$X11_TIMEOUT" changed || fail "the claim window did not close"
settle_events
expect_no_stray_windows

# Claim > Export to a claim file, Claim > Import of it: two claims listed.
menu 61 x
answer_file_dialog '^Save As$' "$files/26-0601,Marsh,1.qve"
until_true "$X11_TIMEOUT" test -s "$files/26-0601,Marsh,1.qve" || fail "Export wrote no claim file"
menu 61 m
answer_file_dialog '^Open$' "$files/26-0601,Marsh,1.qve"
until_true "$X11_TIMEOUT" shared_is "select count(*) from Claim where FileNumber = '26-0601'" 2 \
  || fail "Import added no claim"
[ "$(shared "select count(*) from Photo")" = 2 ] || fail "the imported claim has no photo"

# Find on the file number finds it without a box; Delete asks, then
# removes the current claim.
keys "$APP_MAIN" alt+f
w=$(wait_window '^Find$')
focus "$w"
type_text "0601"
keys "$w" Return
wait_gone "$w"
expect_no_stray_windows
keys "$APP_MAIN" alt+d
w=$(wait_window '^Confirm$')
expect_window "$w"
expect_painted delete-confirm "$w"
keys "$w" Return
wait_gone "$w"
X11_EXPECTED=()
until_true "$X11_TIMEOUT" shared_is "select count(*) from Claim" 1 || fail "Delete removed no claim"
expect_painted organizer-end "$APP_MAIN"
app_exit
