#!/usr/bin/env bash
# The rule of the layers (docs/ARCHITECTURE.md): a file under Sources/ includes only rooms of its
# own level or below. Prints each include that reaches up and fails when there is one.
#   0 TesselCore   1 Platform, TabHost   2 Platform/qt, ViewKit, Vision   3 Desktop, Media
#   4 Kettlemoor's rooms (Models, Services, the features)   5 Kettlemoor/App, Kettlemoor/UI
#   6 Kettlemoor/Browser   7 Kettlemoor/main, AppIcons
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root/Sources"
grep -rnoE --include='*.cpp' --include='*.hpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' . |
awk '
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
  }
}
END {
  if (bad) { printf "%d faults in the rule of the layers\n", bad; exit 1 }
}'
