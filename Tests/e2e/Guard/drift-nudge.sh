#!/usr/bin/env bash
# With the guard switched on in the stored settings and a game's window in front, the guard
# samples from the start and its nudge card comes up once a drift block has passed (the test run
# makes blocks 2 s long). A Drift.json that does not read is kept aside and the guard runs anyway.
set -euo pipefail
. "$(dirname "$0")/../wait-for.sh"
program=$1
probe=$2
home=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor" "$XDG_DATA_HOME/Kettlemoor-suites/e2e.drift"
printf '{"blocks": [' >"$XDG_DATA_HOME/Kettlemoor-suites/e2e.drift/Drift.json"
# The whole day on every day, one drift block enough for a nudge.
python3 - "$(suite_folder e2e.drift)/e2e.drift.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"drift.on": True, "drift.needed": 1,
                   "drift.hours": b'{"start":0,"end":0,"weekdaysOnly":false}'}, f, fmt=plistlib.FMT_BINARY)
PY

"$probe" window steam >"$home/window.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do xdotool search --class steam >/dev/null 2>&1 && break; sleep 0.1; done
xdotool windowactivate --sync "$(xdotool search --class steam | sed -n 1p)"

"$program" --qa-defaults e2e.drift --qa-drift-block 2 >"$home/out.log" 2>"$home/err.log" &
pid=$!
pids+=("$pid")
# Start-up on a loaded machine, then a whole drift block.
wait_for "$home/err.log" '^QA drift card nudge' 30
wait_for "$home/err.log" '^QA drift card shown '
frame=$(awk '/^QA drift card shown / {print $5; exit}' "$home/err.log")  # WxH+X+Y
size=${frame%%+*} at=${frame#"$size"}
# A window of that size whose place on the screen (xwininfo's last field) is the card's.
xwininfo -root -tree | awk -v size="$size" -v at="$at" '$NF == at && index($(NF - 1), size "+") == 1 {found = 1} END {exit !found}' ||
    { xwininfo -root -tree; echo "no window of the card at $frame"; exit 1; }
[ -f "$XDG_DATA_HOME/Kettlemoor-suites/e2e.drift/Drift.json.corrupt" ] || { ls -la "$XDG_DATA_HOME/Kettlemoor-suites/e2e.drift"; echo "the damaged log was not kept aside"; exit 1; }
stop_cleanly "$home/err.log" || exit 1
echo "the stored guard samples from the start and shows its card at $frame"
