#!/usr/bin/env bash
# The rug lies at its home just above the desktop and below a normal window; pulling its corner
# moves the cloth, which then comes to rest and stops its frame timer.
set -euo pipefail
. "$(dirname "$0")/wait-for.sh"
probe=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$probe" >"$work/out.log" 2>"$work/err.log" &
pid=$!
wait_for "$work/out.log" '^ready' || { cat "$work/err.log"; echo "the probe did not come up"; exit 1; }

# A 1280 x 800 screen: home (0.24, 0.3) puts the 255 x 170 rug's first point at (179.7, 155).
grep -q '^ready 180 155 255 170$' "$work/out.log" || { cat "$work/out.log"; echo "the rug is not at its home"; exit 1; }
grep -q '^timer stopped$' "$work/out.log" || { cat "$work/out.log"; echo "a resting rug keeps its timer"; exit 1; }

below=0
for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep _NET_WM_STATE_BELOW >/dev/null && below=$((below + 1))
done
[ "$below" -ge 1 ] || { echo "no window lies below the others"; exit 1; }

xdotool mousemove 200 550 click 1   # the normal window over the rug's left end
wait_for "$work/out.log" '^cover$' || { echo "the normal window did not get its click: the rug is above it"; exit 1; }
# The rug's top right corner (global (434, 325)), pulled up and to the right.
xdotool mousemove 433 476 mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((433 + step * 20)) $((476 - step * 15)); sleep 0.03; done
xdotool mouseup 1
for _ in $(seq 120); do grep -q '^after' "$work/out.log" && break; sleep 0.1; done
wait "$pid" 2>/dev/null || true
cat "$work/out.log"

grep -q '^cover$' "$work/out.log" || { echo "the normal window did not get its click: the rug is above it"; exit 1; }
after=$(grep '^after' "$work/out.log")
[ "$after" != "after 180 155 255 170" ] || { echo "pulling the corner did not move the cloth"; exit 1; }
[ "$(tail -1 "$work/out.log")" = "timer stopped" ] || { echo "the pulled rug did not come to rest"; exit 1; }
echo "rug below windows, pulled and at rest again"
