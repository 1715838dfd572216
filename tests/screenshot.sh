#!/usr/bin/env bash
# Builds Stormledger, starts a copy of it under Xvfb in a temporary folder
# (its own data folders and registry), with a few claims, and saves a
# picture of the main window with the organizer for a person to look at,
# then one picture of each page of an open claim beside it
# (output-claim-01-Assignment.png, ...).
#   tests/screenshot.sh [output.png]     (default: build/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshot.png}")
mkdir -p "$(dirname "$out")"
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
UPDATE Claim SET CatNumber = 'C17', DeskCode = 'PROP', LossType = 'Wind', DateTimeLoss = $today - 26.0,
  LossAddress1 = '418 Ridge Road', LossCity = 'Tulsa', LossState = 'OK', LossPostalCode = '74103',
  AdjusterCode = 'AB1', Adjuster = 'Ann Baker', SendUpdates = 1, DateTimeInspected = $today - 22.0,
  DateTimeAppointment = $today + 2.4, InitialReserve = 12500, Reserves = 'B9500 C2000 A1000',
  BuildingReserve = 9500, ContentsReserve = 2000, ALEReserve = 1000, DateTimeReserve = $today - 21.0,
  ReserveComments = 'Roof and two rooms of contents.', Carrier = 'Prairie Mutual', CarrierLocation = 'Wichita, KS',
  PolicyNumber = 'PM-2231-09', Agent = 'Lee Insurance', CoverageAmount = 250000, CompanyBilling = 850,
  AdjusterBilling = 552.5, Photos = 12, PhotoBilling = 25, Mileage = 142, MileageDeduction = 50, MileageRate = 0.5,
  MileageBilling = 46, BillingName = 'Baker Adjusting', BillingCity = 'Tulsa', BillingState = 'OK',
  AdvanceBldIns = 5000, AdvanceCntIns = 1000, OtherPayee = 'Ridge Roofing', Subrogation = 1,
  SubrogationDescription = 'Contractor left the roof open before the storm.', SubroName = 'Ridge Roofing LLC',
  SubroCause = 0, Mortgagee = 'First Bank of Tulsa', MortgageeVerified = 1, LossAmount = 11840
  WHERE ClaimId = 2;
INSERT INTO Activity (ClaimId, ActivityId, ActivityDateTime, ActivityDescription, DirtyActivity) VALUES
 (2, 1, $today - 24.1, 'Received assignment.', 0),
 (2, 2, $today - 23.5, 'Called the insured; set the inspection.', 0),
 (2, 3, $today - 22.0, 'Inspected risk: roof decking and two rooms.', 1);
INSERT INTO Contact (ClaimId, ContactId, ContactTypeId, ContactPerson, ContactLastName, ContactFirstName) VALUES
 (2, 0, 0, 1, 'Okafor', 'Daniel');
SQL

# Second start: the organizer lists them (the status alarm is up); then the
# claim of Daniel Okafor is opened and each of its pages is saved.
export STORMLEDGER_SCREENSHOT_CLAIM=2
run "$out"
[ -f "${out%.png}-claim-01-Assignment.png" ] || { echo "no picture of the claim window" >&2; exit 1; }
echo "Screenshot: $out"
ls "${out%.png}"-claim-*.png
