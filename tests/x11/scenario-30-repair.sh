#!/usr/bin/env bash
# After a killed run the next start repairs the databases behind the notice
# "Repairing... please wait.", whose text must be on screen while the repair
# runs: under a window manager and without one. Then the organizer opens.
. "$(dirname "$0")/lib.sh"
x11_begin
app_start
wait_main
app_exit

# Enough rows that the rebuild takes a moment to watch.
app_sql <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)
INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, DateTimeAssigned, Accessed)
SELECT i, printf('26-%05d', i), printf('HO-%06d', i), 'Marsh', 'Eleanor', 46000 + i % 300 + 0.4, 1 FROM n;
SQL

# The repair notice, its text painted before the rebuild ends.
watch_repair() {
  local notice end share painted=
  notice=$(wait_notice) || fail "no \"Database Repair\" notice after a killed run"
  end=$((SECONDS + X11_TIMEOUT))
  while xwininfo -id "$notice" 2>/dev/null | grep -q IsViewable; do
    share=$(window_dark_share "$notice")
    # Text on the notice's light ground; an unpainted window is black.
    if awk -v s="$share" 'BEGIN { exit !(s >= 0.005 && s <= 0.3) }'; then
      painted=1
      shot "notice-$1" >/dev/null
      break
    fi
    [ $SECONDS -lt $end ] || break
  done
  [ -n "$painted" ] || fail "the repair notice showed no text while the repair ran ($1)"
  note "notice painted during the repair ($1)"
}

# Polls faster than wait_window: the notice is there only while the
# repair runs.
wait_notice() {
  local end=$((SECONDS + X11_TIMEOUT)) w
  while [ $SECONDS -lt $end ]; do
    app_running || return 1
    w=$(find_window '^Database Repair$') && { echo "$w"; return 0; }
  done
  return 1
}

# A window manager that answers late: stopped until the notice exists and
# the program has gone on to the repair. A notice painted before it is
# mapped stays blank for the whole repair.
late_window_manager() {
  kill -STOP "$X11_WM_PID"
  until_true "$X11_TIMEOUT" sh -c "xdotool search --all --pid $APP_PID --name '^Database Repair\$' >/dev/null 2>&1" \
    || { kill -CONT "$X11_WM_PID"; fail "no \"Database Repair\" notice was made"; }
  sleep 0.7
  # Waiting for the manager, the program holds the notice: its hints are
  # there to read. No close, minimise or maximise box is asked for.
  local notice
  notice=$(xdotool search --all --pid "$APP_PID" --name '^Database Repair$' | head -1)
  expect_no_title_buttons repair-notice "$notice"
  kill -CONT "$X11_WM_PID"
}

for how in openbox late-openbox none; do
  [ "$how" = none ] && x11_restart none
  app_start
  wait_main
  app_kill
  app_start
  [ "$how" = late-openbox ] && late_window_manager
  watch_repair "$how"
  wait_main
  expect_painted "organizer-after-repair-$how" "$APP_MAIN"
  app_exit
done
# File > Repair Database, once the organizer is closed (Ctrl+W, the MDI
# child's close), under a window manager that answers late.
x11_restart openbox
app_start
wait_main
keys "$APP_MAIN" ctrl+w
shot organizer-closed >/dev/null
open_file_menu
xdotool key r &
keypid=$!
late_window_manager
wait "$keypid"
watch_repair menu
# The repair leaves the organizer closed; File > Organizer opens it.
open_file_menu
keys "$APP_MAIN" o
expect_painted organizer-after-menu-repair "$APP_MAIN"
app_exit

# The claims survive the repairs.
[ "$(app_sql 'SELECT COUNT(*) FROM Claim')" = 60000 ] || fail "the repair lost claims"
