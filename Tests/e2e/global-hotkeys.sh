#!/usr/bin/env bash
# A global hot key pressed on the desktop runs its action, also with Num Lock or Caps Lock on, and
# a second program asking for the same combinations is refused them.
set -euo pipefail
. "$(dirname "$0")/wait-for.sh"
probe=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

"$probe" >"$work/first.log" 2>&1 &
pids+=($!)
wait_for "$work/first.log" "^ready"
grep -q "^ready failed=$" "$work/first.log" || { cat "$work/first.log"; echo "the first probe was refused keys"; exit 1; }

xdotool key ctrl+alt+shift+d
wait_for "$work/first.log" "^fired friends"
xdotool key Num_Lock
xdotool key ctrl+alt+shift+Up
wait_for "$work/first.log" "^fired top"
xdotool key Num_Lock Caps_Lock
xdotool key ctrl+alt+shift+q
wait_for "$work/first.log" "^fired quiet"
xdotool key Caps_Lock
xdotool key ctrl+shift+d  # not a combination of ours
sleep 0.5
[ "$(grep -c '^fired' "$work/first.log")" -eq 3 ] || { cat "$work/first.log"; echo "an unregistered key fired"; exit 1; }

"$probe" >"$work/second.log" 2>&1 &
pids+=($!)
wait_for "$work/second.log" "^ready"
grep -q "^ready failed=friends quiet talk recent top bottom left right $" "$work/second.log" ||
    { cat "$work/second.log"; echo "the second probe was not refused every key"; exit 1; }
echo "hot keys fire and are refused to a second program"
