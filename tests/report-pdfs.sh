#!/usr/bin/env bash
# Builds Stormledger and writes one PDF of each report form from the fixture
# claim, for a person to look at.
#   tests/report-pdfs.sh [output folder]     (default: build/report-pdfs)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/report-pdfs}")
scripts/build >&2
QT_QPA_PLATFORM=offscreen build/tests/reports/report_pdfs tests/fixtures/qvie/claim.qve "$out"
for f in "$out"/*.pdf; do
  pdfinfo "$f" | grep -E '^(Pages|Page size):' | sed "s|^|$(basename "$f"): |"
done
