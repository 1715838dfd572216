#!/usr/bin/env bash
# Drives the real program from build/ on Xvfb with a window manager and
# checks by screenshots that its windows are painted where users see them.
# Runs every tests/x11/scenario-*.sh in the order of their names, each in a
# shell of its own with a fresh program; see tests/x11/lib.sh for how to add
# one. Screenshots stay in build/x11/. Exits non-zero when a scenario fails.
#   tests/run-x11.sh [pattern]     (only the scenarios whose names hold it)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/x11"
[ -x "$root/build/app/stormledger" ] || { echo "build/app/stormledger is missing: run scripts/build" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
failed=()
start=$SECONDS
for scenario in "$root"/tests/x11/scenario-*.sh; do
  [ -e "$scenario" ] || continue
  name=$(basename "$scenario" .sh)
  case "$name" in *"${1:-}"*) ;; *) continue ;; esac
  t=$SECONDS
  # A scenario that hangs is stopped; its own time-outs are shorter.
  if X11_OUT="$out" timeout -k 5 120 bash "$scenario"; then
    echo "ok   $name ($((SECONDS - t)) s)"
  else
    echo "FAIL $name ($((SECONDS - t)) s)"
    failed+=("$name")
  fi
done
echo "x11: $((SECONDS - start)) s, screenshots in $out"
if [ ${#failed[@]} -gt 0 ]; then
  echo "x11 scenarios failed: ${failed[*]}" >&2
  exit 1
fi
