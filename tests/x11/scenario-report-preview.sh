#!/usr/bin/env bash
# The print preview of a multi-page report on a real display: modal over
# the organizer, painted, paging with PgDn, End, Home and PgUp, and closed
# by Escape.
. "$(dirname "$0")/lib.sh"
x11_begin
app_start
wait_main
app_exit

# Eighty open claims: the landscape progress report takes three pages.
today="(julianday('now','localtime') - 2415018.5)"
rows=()
for i in $(seq 1 80); do
  rows+=("($i, '26-$(printf %04d "$i")', 'HO-$i', 'Claimant$i', 'Pat', $today - $i, 1)")
done
app_sql "INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, DateTimeAssigned, Accessed)
VALUES $(IFS=,; echo "${rows[*]}");"

app_start
wait_main
expect_painted organizer "$APP_MAIN"

# Reports > Initial Event Reserves: its options dialog wide enough for its
# caption; Escape prints nothing.
keys "$APP_MAIN" alt+r Return
w=$(wait_window '^Initial Event Reserves Report$')
expect_window "$w"
expect_painted event-options "$w"
expect_dialog_border event-options "$w"
expect_caption_room event-options "$w"
keys "$w" Escape
wait_gone "$w"
X11_EXPECTED=()
expect_no_stray_windows

# Reports > Progress Report (the second item).
keys "$APP_MAIN" alt+r Down Return
w=$(wait_window '^Print Preview$')
expect_window "$w"
expect_painted preview-page-1 "$w"
# The whole window on the screen, its status line too.
read -r _ py _ ph < <(geometry "$w")
sh=$(xdpyinfo | sed -n 's/.*dimensions: *[0-9]*x\([0-9]*\) pixels.*/\1/p')
[ $((py + ph)) -le "$sh" ] || fail "the preview reaches down to ${py} + ${ph} pixels on a screen of ${sh}"
focus "$w"
settle_events
page1=$(window_hash "$w")
shot opened >/dev/null

keys "$w" Next
wait_settled "$w"
page2=$(window_hash "$w")
[ "$page2" != "$page1" ] || fail "PgDn did not turn to the next page"
expect_painted preview-page-2 "$w"
keys "$w" End
wait_settled "$w"
last=$(window_hash "$w")
[ "$last" != "$page2" ] || fail "End did not turn to the last page"
keys "$w" Home
wait_settled "$w"
shot home-again >/dev/null
[ "$(window_hash "$w")" = "$page1" ] || fail "Home did not come back to the first page"
keys "$w" End Prior
wait_settled "$w"
[ "$(window_hash "$w")" = "$page2" ] || fail "PgUp from the last page did not show page 2"

# The organizer takes no keys while the modal preview is open.
keys "$w" Escape
wait_gone "$w"
X11_EXPECTED=()
expect_no_stray_windows
app_exit
