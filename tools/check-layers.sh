#!/usr/bin/env bash
# The rule of the layers (docs/ARCHITECTURE.md): a file under Sources/ includes only rooms of its
# own level or below. Prints each include that reaches up and fails when there is one.
#   0 TesselCore   1 Platform, TabHost   2 Platform/qt, ViewKit, Vision   3 Desktop, Media
#   4 Kettlemoor's rooms (Models, Services, the features)   5 Kettlemoor/App, Kettlemoor/UI
#   6 Kettlemoor/Browser   7 Kettlemoor/main, AppIcons
# Kettlemoor's rooms stand in one order among themselves, lowest first: a file in a room includes
# only its own room and those listed before it. A new room takes its place in this list.
rooms="Models Services Metrics Cleaner Sprite AIDraw Assistant Pet Updates Drift Social Mail Agent Eds"
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root/Sources"
grep -rnoE --include='*.cpp' --include='*.hpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' . |
awk -v rooms="$rooms" '
BEGIN { n = split(rooms, order, " "); for (i = 1; i <= n; i++) rank[order[i]] = i }
function room(path) {
  sub(/^\.\//, "", path)
  if (path !~ /^Kettlemoor\/[^\/]+\//) return ""
  split(path, step, "/")
  return step[2]
}
function level(path) {
  sub(/^\.\//, "", path)
  if (path ~ /^TesselCore\//) return 0
  if (path ~ /^Platform\/qt\//) return 2
  if (path ~ /^(Platform|TabHost)\//) return 1
  if (path ~ /^(ViewKit|Vision)\//) return 2
  if (path ~ /^(Desktop|Media)\//) return 3
  if (path ~ /^Kettlemoor\/(App|UI)\//) return 5
  if (path ~ /^Kettlemoor\/Browser\//) return 6
  if (path ~ /^(Kettlemoor\/main|AppIcons)\//) return 7
  if (path ~ /^Kettlemoor\/[^\/]+\//) return 4
  return -1
}
{
  split($0, part, ":"); file = part[1]; line = part[2]
  target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
  own = level(file); reached = level(target)
  if (own >= 0 && reached > own) {
    sub(/^\.\//, "", file)
    printf "Sources/%s:%s: includes %s (level %d) from level %d\n", file, line, target, reached, own
    bad++
  } else if (own == 4 && reached == 4) {
    from = room(file); to = room(target)
    if (!(from in rank) || !(to in rank)) {
      sub(/^\.\//, "", file)
      printf "Sources/%s:%s: the room %s is not in the order of the rooms\n", file, line, (from in rank) ? to : from
      bad++
    } else if (rank[to] > rank[from]) {
      sub(/^\.\//, "", file)
      printf "Sources/%s:%s: includes %s (room %s) from the room %s below it\n", file, line, target, to, from
      bad++
    }
  }
}
END {
  if (bad) { printf "%d faults in the rule of the layers\n", bad; exit 1 }
}'
