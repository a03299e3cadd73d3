#!/usr/bin/env bash
# Runs an integration test program, through the script that starts its services, and gives ctest
# its outcome by exit status alone: the program's own status when it failed; 77, which ctest
# counts as skipped, only when every case it has skipped (its services are missing here); 0 when
# it ran its cases and they passed. A run that leaves no report of its cases fails.
# Usage: Tests/Integration/skipped-only-when-all-skip.sh <command> [arguments...]
set -uo pipefail

report=$(mktemp -d)
trap 'rm -rf "$report"' EXIT
status=0
GTEST_OUTPUT="json:$report/cases.json" "$@" || status=$?
[ "$status" -eq 0 ] || exit "$status"
if [ ! -s "$report/cases.json" ]; then
    echo "The test program left no report of its cases." >&2
    exit 1
fi
ran=$(grep -c '"result": "COMPLETED"' "$report/cases.json")
skipped=$(grep -c '"result": "SKIPPED"' "$report/cases.json")
if [ "$ran" -eq 0 ] && [ "$skipped" -eq 0 ]; then
    echo "The test program ran no case." >&2
    exit 1
fi
if [ "$ran" -eq 0 ]; then
    echo "Every case skipped ($skipped): skipped."
    exit 77
fi
echo "$ran cases ran, $skipped skipped."
