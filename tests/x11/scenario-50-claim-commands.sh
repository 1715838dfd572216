#!/usr/bin/env bash
# The claim window's commands on a real display: "&Reports" "&Billing"
# opens the print preview painted with its page, the whole of it and its
# status line in sight, and "&Activity" asks its
# options first.
. "$(dirname "$0")/lib.sh"
x11_begin
app_start
wait_main
app_exit

today="(julianday('now','localtime') - 2415018.5)"
app_sql <<SQL
INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, DateTimeAssigned, LossCity, Accessed)
VALUES (1, '26-0102', 'HO-5521', 'Reyes', 'Dana', $today - 2.2, 'Wichita', 1);
SQL

app_start
wait_main

open_listed_claim

# "&Reports" "&Billing": the preview, its page painted; Esc closes it.
keys "$APP_MAIN" alt+r
until_true "$X11_TIMEOUT" popup_open || fail "the Reports menu did not open"
keys "$APP_MAIN" b
w=$(wait_window "^Print Preview$")
expect_window "$w"
expect_painted billing-preview "$w"
# The window fits the screen: its bottom, with "Page 1 of 1", is in sight.
read -r x y wd ht <<<"$(geometry "$w")"
[ $((y + ht)) -le 800 ] || fail "the preview reaches below the screen ($y + $ht)"
expect_dark preview-status "$X11_OUT/$X11_SCENARIO-billing-preview.png" "$x" $((y + ht - 40)) 120 18
keys "$w" Escape
wait_gone "$w"
X11_EXPECTED=()

# "&Reports" "&Activity": its options first; Esc there prints nothing.
keys "$APP_MAIN" alt+r
until_true "$X11_TIMEOUT" popup_open || fail "the Reports menu did not open"
keys "$APP_MAIN" a
w=$(wait_window "^Activity Options$")
expect_window "$w"
expect_painted activity-options "$w"
expect_dialog_border activity-options "$w"
expect_caption_room activity-options "$w"
keys "$w" Escape
wait_gone "$w"
X11_EXPECTED=()
expect_no_stray_windows

app_exit
