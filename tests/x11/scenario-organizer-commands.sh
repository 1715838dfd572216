#!/usr/bin/env bash
# The organizer's Find dialog and the map export's dialog on a real display:
# each painted, focused where the user types, and answering its keys.
. "$(dirname "$0")/lib.sh"
x11_begin
app_start
wait_main
app_exit

today="(julianday('now','localtime') - 2415018.5)"
app_sql <<SQL
INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, DateTimeAssigned, LossAddress1, LossCity, LossState, LossPostalCode, Accessed)
VALUES
 (1, '26-0101', 'HO-448812', 'Marsh', 'Eleanor', $today - 3.4, '12 Oak St', 'Mobile', 'AL', '36602', 1),
 (2, '26-0102', 'HO-448907', 'Okafor', 'Daniel', $today - 4.2, '5 Elm Rd', 'Foley', 'AL', '36535', 1),
 (3, '26-0103', 'AU-120455', 'Lindqvist', 'Maja', $today - 6.1, '9 Pier', 'Daphne', 'AL', '36526', 1);
SQL

app_start
wait_main
expect_painted organizer "$APP_MAIN"

# Find: the dialog painted, the value box focused; typing and Enter finds
# the claim without a box; Again at the end says so.
keys "$APP_MAIN" alt+f
w=$(wait_window '^Find$')
expect_window "$w"
expect_painted find "$w"
expect_dialog_border find "$w"
focus "$w"
xdotool type --delay 20 "0102"
settle_events
shot find-typed >/dev/null
keys "$w" Return
wait_gone "$w"
X11_EXPECTED=()
expect_no_stray_windows
keys "$APP_MAIN" alt+a
box=$(wait_window '^Information$')
expect_window "$box"
expect_painted find-again-end "$box"
keys "$box" Return
wait_gone "$box"
X11_EXPECTED=()

# Cancel in the Find dialog: Escape closes it and nothing else comes.
keys "$APP_MAIN" alt+f
w=$(wait_window '^Find$')
keys "$w" Escape
wait_gone "$w"
expect_no_stray_windows

# Map > Export to Map...: the dialog painted with its group box, picker,
# file name box and buttons; Escape closes it without writing.
keys "$APP_MAIN" alt+m e
w=$(wait_window '^Export to Map$')
expect_window "$w"
expect_painted map-export "$w"
expect_dialog_border map-export "$w"
keys "$w" Escape
wait_gone "$w"
X11_EXPECTED=()
app_exit
