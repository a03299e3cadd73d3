#!/usr/bin/env bash
# The pet hears the machine's sample from launch: with the test run's sample every 2 s instead of
# every minute and the user at the keyboard (the X server's idle time under a minute), the first
# sample counts as the day's attendance, which the pet keeps in its stored state at once.
set -euo pipefail
. "$(dirname "$0")/wait-for.sh"
program=$1
home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
settings="$(suite_folder e2e.pet)/e2e.pet.plist"

attended() {  # the stored pet state's attendance, as "day streak coins", once there is one
    [ -f "$settings" ] || return 1
    python3 - "$settings" <<'PY'
import json, plistlib, sys
try:
    stored = plistlib.load(open(sys.argv[1], "rb"))
except Exception:
    sys.exit(1)  # caught halfway through a write
state = json.loads(stored.get("petState", b"{}"))
if "lastAttendDay" not in state:
    sys.exit(1)
print(state["lastAttendDay"], state.get("attendStreak"), state.get("coins"))
PY
}

xdotool mousemove 300 300
"$program" --qa-defaults e2e.pet --qa-pet-sample 2 >"$home/out.log" 2>"$home/err.log" &
pid=$!
# Start-up on a loaded machine, then the first sample: well short of the minute a sample
# otherwise takes.
seen=""
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$home/err.log"; echo "the program ended on its own"; exit 1; }
    seen=$(attended) && break
    xdotool mousemove_relative 1 0  # a hand on the mouse keeps the idle time short
    sleep 0.1
done
[ -n "$seen" ] || { cat "$home/err.log"; echo "no sample reached the pet: its state holds no attendance"; exit 1; }
read -r day streak coins <<<"$seen"
[ "$streak" = 1 ] && [ "$coins" -ge 10 ] || { echo "the attendance is off: day $day, streak $streak, coins $coins"; exit 1; }
stop_cleanly "$home/err.log" || exit 1
echo "the pet's sample arrived from launch: attended day $day for $coins coins"
