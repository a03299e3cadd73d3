#!/usr/bin/env bash
# Runs one of the project's checks (tools/check-NAME.sh) on a small tree for each row of
# Tests/Checks/NAME-rows.txt and fails when the check does not say of a row what the row expects.
# A row is `passes|fails @@ what it shows @@ the file's path @@ the file's text (printf %b) @@ the list`:
# the list is the check's own list file (tools/static-owners.txt, tools/test-environment.txt,
# tools/json-parse-allowed.txt, tools/service-calls.txt), or for pointer-walks the walk's labels.
# A row fails only by a fault the check names in that file.
# Usage: Tests/Checks/check-table.sh NAME [ROOT]
set -euo pipefail
check=$1
root=$(cd "${2:-$(dirname "$0")/../..}" && pwd)
rows="$root/Tests/Checks/$check-rows.txt"
case "$check" in
  static-owners | test-environment) listed=tools/$check.txt ;;
  json-parse) listed=tools/json-parse-allowed.txt ;;
  service-calls) listed=tools/service-calls.txt ;;
  *) listed="" ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
count=0
while IFS= read -r row; do
  case "$row" in '#'* | '') continue ;; esac
  fields=()
  rest="$row @@ "
  while [ -n "$rest" ]; do fields+=("${rest%% @@ *}"); rest=${rest#* @@ }; done
  expected=${fields[0]} what=${fields[1]} path=${fields[2]} code=${fields[3]:-} list=${fields[4]:-}
  count=$((count + 1))
  tree="$work/$count"
  mkdir -p "$tree/tools" "$tree/Sources" "$tree/Tests" "$(dirname "$tree/$path")"
  printf '%b\n' "$code" >"$tree/$path"
  [ -z "$listed" ] || printf '%b\n' "$list" >"$tree/$listed"
  args=("$tree")
  named="$path"
  if [ "$check" = pointer-walks ]; then
    # The check reads the walks from ctest: this one stands for a build tree of one walk.
    labels=$(printf '"%s",' e2e $list)
    printf '#!/bin/sh\necho %q\n' \
      "{\"tests\":[{\"name\":\"Row\",\"command\":[\"$root/tools/e2e-harness.sh\",\"$tree/$path\"],\"properties\":[{\"name\":\"LABELS\",\"value\":[${labels%,}]}]}]}" \
      >"$tree/ctest"
    chmod +x "$tree/ctest"
    args=("$tree" "$tree/ctest")
    named="Row:"
  fi
  if bash "$root/tools/check-$check.sh" "${args[@]}" >"$tree/said" 2>&1; then
    said=passes
  elif grep -F -e "$named" -e "${listed:-$named}" "$tree/said" >/dev/null && ! grep -F Traceback "$tree/said" >/dev/null; then
    said=fails
  else
    said=broke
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
