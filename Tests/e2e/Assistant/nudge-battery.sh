#!/usr/bin/env bash
# The character speaks first: with the machine's battery at 8% and discharging (a power-supply
# folder of the test's own stands in for /sys) it says so within a round of the nudges (1 s in
# the test run), and only once while it stays low.
set -euo pipefail
program=$1
. "$(dirname "$0")/../wait-for.sh"
home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor" "$home/root/sys/class/power_supply/BAT0"
battery=$home/root/sys/class/power_supply/BAT0
printf 'Battery\n' >"$battery/type"
printf '1\n' >"$battery/present"
printf 'Discharging\n' >"$battery/status"
printf '8\n' >"$battery/capacity"

python3 - "$(suite_folder e2e.nudge)/e2e.nudge.plist" <<'PY'
import plistlib, sys
plistlib.dump({"assistant.nudges": "often"}, open(sys.argv[1], "wb"), fmt=plistlib.FMT_BINARY)
PY
log="$home/err.log"
"$program" --qa-defaults e2e.nudge --qa-nudge-every 1 --qa-nudge-root "$home/root" >"$home/out.log" 2>"$log" &
pid=$!
# The line is one of the low battery's several wordings, each with the level after a space.
wait_for "$log" 'bubble shown .*배터리.* 8%' 60 || exit 1
sleep 3
[ "$(grep -c 'bubble shown .*배터리' "$log")" = 1 ] || { echo "the low battery was told more than once"; exit 1; }
stop_cleanly "$log" || exit 1
echo "the low battery was told once: $(grep -o '배터리.* 8%.*' "$log" | sed -n 1p)"
