#!/usr/bin/env bash
# Runs tools/check-json-parse.sh on one small source tree for each row of
# Fixtures/json-parse-rows.txt and fails when it does not say of a row what the row expects.
# Usage: Tests/Tools/check-json-parse-table.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
rows="$root/Tests/Tools/Fixtures/json-parse-rows.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
count=0
while IFS= read -r row; do
  case "$row" in '#'* | '') continue ;; esac
  expected=${row%% | *}
  rest=${row#* | }
  what=${rest%% | *}
  rest=${rest#* | }
  code=${rest%% | *}
  allowed=
  [ "$code" = "$rest" ] || allowed=${rest#* | }
  count=$((count + 1))
  tree="$work/$count"
  mkdir -p "$tree/Sources" "$tree/tools"
  printf '%b\n' "$code" >"$tree/Sources/Row.cpp"
  printf '%s\n' "$allowed" >"$tree/tools/json-parse-allowed.txt"
  # A row fails only by a fault the check names, not by the check itself breaking.
  if bash "$root/tools/check-json-parse.sh" "$tree" >"$tree/said" 2>&1; then
    said=passes
  elif grep -E "^(Sources/Row.cpp|tools/json-parse-allowed.txt):[0-9]+: " "$tree/said" >/dev/null; then
    said=fails
  else
    said="broke"
  fi
  if [ "$said" != "$expected" ]; then
    echo "row $count ($what): the check $said, expected it $expected"
    sed 's/^/    /' "$tree/said"
    faults=$((faults + 1))
  fi
done <"$rows"
[ "$count" -gt 0 ] || { echo "no rows in $rows"; exit 1; }
if [ "$faults" -gt 0 ]; then
  echo "$faults of $count rows wrong"
  exit 1
fi
echo "$count rows as expected"
