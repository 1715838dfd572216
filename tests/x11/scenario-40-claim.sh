#!/usr/bin/env bash
# The claim window on a real display: a double click in the organizer opens
# the claim, the keys reach its first box, typed letters of an upper-case
# box turn into capitals, every page that shows is painted, the activity
# page's "&New" starts an entry, and "&Save" from the window's own menu
# writes the claim; leaving asks nothing then. A new claim left unsaved
# asks when the program ends.
. "$(dirname "$0")/lib.sh"
x11_begin
app_start
wait_main
app_exit

today="(julianday('now','localtime') - 2415018.5)"
app_sql <<SQL
INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, DateTimeAssigned, LossCity, Accessed)
VALUES (1, '26-0101', 'HO-448812', 'Marsh', 'Eleanor', $today - 3.4, 'Tulsa', 1);
INSERT INTO Activity (ClaimId, ActivityId, ActivityDateTime, ActivityDescription, DirtyActivity)
VALUES (1, 1, $today - 3.0, 'Received assignment.', 0), (1, 2, $today - 2.0, 'Called the insured.', 0);
SQL

app_start
wait_main
changed() { main_changed_from "$before"; }

open_listed_claim
expect_painted claim-assignment "$APP_MAIN"

# The keys are in "Assigned"; two tabs on is "File#", upper case.
keys "$APP_MAIN" Tab Tab
before=$(main_hash)
xdotool type --delay 30 "a12"
settle_events
changed || fail "typing into the claim window changed nothing"
shot claim-typed >/dev/null

# Back to the page tabs, then every page that shows, one after the other.
keys "$APP_MAIN" shift+Tab shift+Tab shift+Tab
pages=(assignment activity attachment closing billing estimate photo policy progress subrogation)
for ((i = 1; i < ${#pages[@]}; i++)); do
  before=$(main_hash)
  keys "$APP_MAIN" Right
  changed || fail "the Right key did not move on from the ${pages[i - 1]} page"
  expect_painted "claim-${pages[i]}" "$APP_MAIN"
done

# Back on "Activity", its tool bar's "&New": an entry with the date set and
# the keys in its date box; Tab leads to its text.
keys "$APP_MAIN" Left Left Left Left Left Left Left Left
before=$(main_hash)
keys "$APP_MAIN" alt+n
changed || fail "Alt+N on the activity page changed nothing"
keys "$APP_MAIN" Tab
xdotool type --delay 30 "Met the roofer."
settle_events
expect_painted claim-new-activity "$APP_MAIN"

# "&Claim" "&Save" of the window's own menu.
keys "$APP_MAIN" alt+c
until_true "$X11_TIMEOUT" test -n "$(popup_windows)" || fail "the Claim menu did not open"
keys "$APP_MAIN" s
settle_events
expect_no_stray_windows
[ "$(app_sql "SELECT FileNumber FROM Claim WHERE ClaimId = 1")" = "A12" ] \
  || fail "the typed file number did not reach the tables: $(app_sql "SELECT FileNumber FROM Claim")"
[ "$(app_sql "SELECT DirtyActivity FROM Activity WHERE ActivityDescription = 'Met the roofer.'")" = 1 ] \
  || fail "the new activity did not reach the tables marked: $(app_sql "SELECT * FROM Activity")"
app_exit
[ "$(app_sql "SELECT COUNT(*) FROM Activity WHERE ClaimId = 1")" = 3 ] || fail "the activities are not three"

# Alt+N, the tool bar's "&New": a new claim window. Leaving the program
# asks whether to save it; "No" ends the program and keeps nothing of it.
app_start
wait_main
before=$(main_hash)
keys "$APP_MAIN" alt+n
until_true "$X11_TIMEOUT" changed || fail "Alt+N opened nothing"
settle_events
expect_painted claim-new "$APP_MAIN"
open_file_menu
keys "$APP_MAIN" x
box=$(wait_window '^Confirm$')
expect_window "$box"
expect_painted claim-new-question "$box"
keys "$box" alt+n
until_true "$X11_TIMEOUT" sh -c "! kill -0 $APP_PID 2>/dev/null" || fail "the program did not end after No"
rc=0
wait "$APP_PID" || rc=$?
APP_PID=
[ $rc -eq 0 ] || fail "the program ended with status $rc"
[ "$(app_sql "SELECT COUNT(*) FROM Claim")" = 1 ] || fail "the unsaved new claim reached the tables"
