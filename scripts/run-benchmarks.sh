#!/usr/bin/env bash
# Runs every benchmark program and ends with the ratio lines they printed, one per line:
#   ratio <name> <value> (goal <comparison> <value>)
set -euo pipefail
build=${1:-build}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
for b in "$build"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" 2>&1 | tee -a "$out" || status=1
done
echo
echo "== ratios"
grep -E '^ratio ' "$out" || echo "no ratios printed"
exit $status
