#!/usr/bin/env bash
# A click on an opaque pixel of a click panel reaches the panel through the painted window above
# it; a click on a clear pixel of the same panel reaches the window below it; a drag that starts
# on the panel goes on reaching it across the screen. The window list and the idle time read on
# the way.
set -euo pipefail
. "$(dirname "$0")/wait-for.sh"
probe=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$probe" >"$work/out.log" 2>"$work/err.log" &
pid=$!
wait_for "$work/out.log" '^ready' || { cat "$work/err.log"; echo "the probe did not come up"; exit 1; }

# presses_seen N: waits up to 10 s for the Nth press the panel or the window below printed.
presses_seen() {
    for _ in $(seq 100); do [ "$(grep -cE '^(panel|below) ' "$work/out.log")" -ge "$1" ] && return 0; sleep 0.1; done
    return 1
}
xdotool mousemove 175 200 click 1   # the opaque left half
presses_seen 1 || { cat "$work/out.log"; echo "the click on the opaque half reached neither window"; exit 1; }
xdotool mousemove 225 200 click 1   # the clear right half
presses_seen 2 || { cat "$work/out.log"; echo "the click on the clear half reached neither window"; exit 1; }
xdotool mousemove 175 200 mousedown 1   # a drag from the opaque half to far outside the panel
for step in 1 2 3 4 5 6; do xdotool mousemove $((175 + step * 60)) $((200 + step * 50)); sleep 0.1; done
xdotool mouseup 1
wait_for "$work/out.log" '^up ' || { echo "the release after the drag reached nothing"; exit 1; }
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
cat "$work/out.log"

panel=$(grep -c '^panel' "$work/out.log" || true)
below=$(grep -c '^below' "$work/out.log" || true)
[ "$panel" -eq 2 ] || { echo "presses on the panel: $panel (want 2: the click and the drag's)"; exit 1; }
[ "$below" -eq 1 ] || { echo "clicks through to the window below: $below (want 1)"; exit 1; }
grep -q '^below 225 200$' "$work/out.log" || { echo "the click below landed elsewhere"; exit 1; }
grep -q '^drag 535 300 grown true$' "$work/out.log" || { echo "the drag did not reach the grown panel at its end"; exit 1; }
grep -q '^up 535 300$' "$work/out.log" || { echo "the release after the drag did not reach the panel"; exit 1; }
# The painted window floats above (the click panel is no window the window manager lists); the
# window below is listed after it with its frame in global points (the screen is 800 high, so its
# top at 100 puts its bottom edge at y 400).
grep '^window' "$work/out.log" | sed -n 1p | awk '$2 == 150 && $3 == 550 && $4 >= 100 && $5 >= 100 && $7 == 3 {ok = 1} END {exit !ok}' ||
    { echo "the panel is not listed first, above"; exit 1; }
grep -q '^window 100 400 300 300 layer 0$' "$work/out.log" || { echo "the window below is not listed where it is"; exit 1; }
! grep -q '^window 500 ' "$work/out.log" || { echo "a window that names no process is listed"; exit 1; }
grep -q '^idle known$' "$work/out.log" || { echo "the idle time could not be read"; exit 1; }
echo "opaque pixel caught, clear pixel passed through"
