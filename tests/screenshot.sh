#!/usr/bin/env bash
# Builds Stormledger, starts a copy of it under Xvfb in a temporary folder
# (its own data folders and registry), with a few claims, and saves a
# picture of the main window with the organizer for a person to look at.
#   tests/screenshot.sh [output.png]     (default: build/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshot.png}")
scripts/build >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/registry"
cp build/app/stormledger "$work/app/"
export STORMLEDGER_REGISTRY_DIR="$work/registry"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"

run() {
  STORMLEDGER_SCREENSHOT="$1" timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" "$work/app/stormledger"
}

# First start: the folders and tables come into being.
run "$work/first.png"
db="$work/app/Shared/tables.sqlite"
[ -f "$db" ] || { echo "no Shared database was made" >&2; exit 1; }

# Day numbers as the tables keep them (days since 1899-12-30, local time).
today="(julianday('now','localtime') - 2415018.5)"
sqlite3 "$db" <<SQL
INSERT INTO Claim (ClaimId, FileNumber, ClaimNumber, LastName, FirstName, DateTimeAssigned, DateTimeContacted, DateClosed, Accessed)
VALUES
 (1, '26-0101', 'HO-448812', 'Marsh', 'Eleanor', $today - 3.4, $today - 2.6, NULL, 1),
 (2, '26-0102', 'HO-448907', 'Okafor', 'Daniel', $today - 24.2, $today - 23.5, NULL, 1),
 (3, '26-0103', 'AU-120455', 'Lindqvist', 'Maja', $today - 61.1, $today - 60.3, $today - 12.0, 1),
 (4, '26-0104', 'HO-449310', 'Brennan', 'Patrick', $today - 1.2, NULL, NULL, 0),
 (5, '26-0105', 'CM-007781', 'Alvarez', 'Rosa', $today - 33.0, $today - 31.8, NULL, 1);
SQL

# Second start: the organizer lists them (the status alarm is up).
run "$out"
echo "Screenshot: $out"
