#!/usr/bin/env bash
# The organizer on a real display: its list with every column title whole,
# the dates with their times whole, the views, the tool bar's letters and
# the status alarm.
. "$(dirname "$0")/lib.sh"
# Wide enough for every column once the organizer is maximised.
X11_SCREEN=1600x900
x11_begin
app_start
wait_main
app_exit

# Day numbers as the tables keep them (days since 1899-12-30, local time).
today="(julianday('now','localtime') - 2415018.5)"
app_sql <<SQL
INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, DateTimeAssigned, DateTimeContacted, DateClosed, Accessed)
VALUES
 (1, '26-0101', 'HO-448812', 'Marsh', 'Eleanor', $today - 3.4, $today - 2.6, NULL, 1),
 (2, '26-0102', 'HO-448907', 'Okafor', 'Daniel', $today - 24.2, $today - 23.5, NULL, 1),
 (3, '26-0103', 'AU-120455', 'Lindqvist', 'Maja', $today - 61.1, $today - 60.3, $today - 12.0, 1),
 (4, '26-0104', 'HO-449310', 'Brennan', 'Patrick', $today - 1.2, NULL, NULL, 0),
 (5, '26-0105', 'CM-007781', 'Alvarez', 'Rosa', $today - 33.0, $today - 31.8, NULL, 1);
SQL

app_start
wait_main
expect_painted organizer "$APP_MAIN"
shot organizer-list >/dev/null

# Every column title whole: its last letters inside its column.
expect_titles_whole() {
  local img=$1 n
  read -r x y w h <<<"$(geometry "$APP_MAIN")"
  n=$(convert "$img" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -depth 8 pgm:- \
    | python3 "$X11_ROOT/tests/x11/titles.py") || fail "column titles: $n ($(basename "$img"))"
  [ "$n" -ge "${2:-4}" ] || fail "column titles: only $n whole columns seen in $(basename "$img")"
  note "$n whole column titles in $(basename "$img")"
}
# At first every column shows whole, the last one too (the window fits its
# columns, and the frame makes room for it): the eight after the first.
expect_titles_whole "$(shot titles)" 8

# A. The alarm blinks (two claims are due); Alt+L stops it and tells why.
keys "$APP_MAIN" alt+l
box=$(wait_window '^Information$')
expect_window "$box"
expect_painted alarm-message "$box"
keys "$box" Return
wait_gone "$box"
X11_EXPECTED=()

# The View box: Tab reaches it past the tool bar; "c" picks "Closed Claims".
keys "$APP_MAIN" Tab
before=$(main_hash)
keys "$APP_MAIN" c
until_true "$X11_TIMEOUT" main_changed_from "$before" || fail "typing c in the View box changed nothing (is it focused?)"
settle_events
after=$(main_hash)
shot view-closed >/dev/null

# Alt+letter never goes to the View box's type-ahead: "&Again" is disabled,
# so Alt+A does nothing (the box must not jump to "All Claims").
keys "$APP_MAIN" alt+a
[ "$(main_hash)" = "$after" ] || fail "Alt+A changed the organizer (the View box took the letter?)"

# The tool bar's letters run their commands, also from the View box and
# where a menu has the same letter (&Find beside &File). Each command
# answers with a window: letter, title of that window, key that closes it.
# (New and Edit open the claim window: scenario-40-claim.)
while read -r letter title close; do
  [ -n "$letter" ] || continue
  keys "$APP_MAIN" "alt+$letter"
  w=$(wait_window "$title")
  expect_window "$w"
  expect_painted "command-$letter" "$w"
  [ -z "$(popup_windows)" ] || fail "Alt+$letter opened a menu besides its command"
  keys "$w" "$close"
  wait_gone "$w"
  X11_EXPECTED=()
  [ "$(main_hash)" = "$after" ] || fail "after Alt+$letter the organizer changed (the View box took the letter?)"
done <<'TABLE'
d ^Confirm$ Escape
f ^Find$ Escape
TABLE

# The views: each item of the View box in turn, by the arrow keys, shows
# (the box and the list change) and is painted.
keys "$APP_MAIN" Home
expect_painted view-0 "$APP_MAIN"
for item in 1 2 3 4 5 6; do
  before=$(main_hash)
  keys "$APP_MAIN" Down
  until_true "$X11_TIMEOUT" main_changed_from "$before" || fail "Down in the View box did not show view $item"
  expect_painted "view-$item" "$APP_MAIN"
done

# From the grid, End scrolls to the last column: its title whole too.
keys "$APP_MAIN" Tab End
expect_titles_whole "$(shot titles-end)"

# With room for every column (the frame as large as the screen, the
# organizer maximised by a double click on its title bar), the last title
# is followed by the empty part of the title row and is looked at too.
xdotool windowsize "$APP_MAIN" 1590 860
settle_events
before=$(main_hash)
xdotool mousemove --window "$APP_MAIN" 400 32 click --repeat 2 1 mousemove 0 0
until_true "$X11_TIMEOUT" main_changed_from "$before" || fail "the organizer did not maximise"
settle_events
expect_titles_whole "$(shot titles-all)"
app_exit close
