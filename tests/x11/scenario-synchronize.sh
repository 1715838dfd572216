#!/usr/bin/env bash
# Claim > Synchronize on a real display against the home office's test
# server: the dialog is painted, and goes on painting its log and bars
# while a download waits on the server; Cancel ends that download, the run
# goes on to its end, Escape closes the idle dialog and the organizer
# shows the new claims.
. "$(dirname "$0")/lib.sh"
x11_begin
app_start
wait_main
app_exit

# The server ends with this shell: its input is a pipe we hold open. Its
# first line is the password, which stays off the command line.
ftp="$X11_WORK/ftp"
mkdir -p "$ftp"
mkfifo "$X11_WORK/ftp.in"
/usr/bin/python3 "$X11_ROOT/tests/fixtures/ftpserver.py" "$ftp" adj7 <"$X11_WORK/ftp.in" >"$X11_WORK/ftp.log" 2>&1 &
exec 9>"$X11_WORK/ftp.in"
echo pw >&9
until_true "$X11_TIMEOUT" test -s "$ftp/port" || fail "the FTP test server did not start"
STORMLEDGER_FTP_PORT=$(cat "$ftp/port")
export STORMLEDGER_FTP_PORT
incoming="$ftp/root/users/adj7/Fieldbox"
cp "$X11_ROOT/tests/fixtures/qvie/claim.qve" "$incoming/A.QVE"
cp "$X11_ROOT/tests/fixtures/qvie/claim.qve" "$incoming/B.QVE"
head -c 3000000 /dev/urandom >"$incoming/C.QVE"
# C.QVE stops part-way until the program gives up on it.
echo '{"stall_retr": ["c.qve"]}' >"$ftp/faults.json"
# An older row's clear password still logs in.
sqlite3 "$X11_WORK/app/Local/tables.sqlite" \
  "UPDATE App SET FTPHost = '127.0.0.1', FTPUserID = 'adj7', FTPPassword = 'pw', PassiveFTP = 1"

app_start
wait_main
keys "$APP_MAIN" alt+c s
dlg=$(wait_window '^Synchronize$')
expect_window "$dlg"
expect_painted synchronize-idle "$dlg"
idle=$(window_dark_share "$dlg")
expect_dialog_border synchronize "$dlg"

# "Connect" has the focus: Space starts the run.
xdotool key --clearmodifiers space
until_true "$X11_TIMEOUT" grep -q '^RETR C.QVE$' "$ftp/commands.log" \
  || fail "the run did not reach the stalled download"
wait_settled "$dlg"
expect_painted synchronize-running "$dlg"
running=$(window_dark_share "$dlg")
# Log lines and the moved bars: more ink than the idle dialog.
awk -v r="$running" -v i="$idle" 'BEGIN { exit !(r > i * 1.2) }' \
  || fail "the dialog shows no log during the run (dark share $running, idle $idle)"
note "painted during the run (dark share $running, idle $idle)"

# "Cancel" (the same button) ends the stalled download; the run goes on.
focus "$dlg"
xdotool key --clearmodifiers space
until_true "$X11_TIMEOUT" grep -q '^QUIT$' "$ftp/commands.log" || fail "the run did not end after Cancel"
wait_settled "$dlg"
expect_painted synchronize-done "$dlg"
keys "$dlg" Escape
wait_gone "$dlg"
X11_EXPECTED=()

expect_painted organizer-new-claims "$APP_MAIN"
[ "$(app_sql 'SELECT COUNT(*) FROM Claim WHERE Accessed = 0')" = 2 ] || fail "the two claim files were not imported once each"
[ "$(ls "$incoming")" = C.QVE ] || fail "the server's incoming folder holds $(ls "$incoming" | tr '\n' ' ')"
app_exit
