#!/usr/bin/env bash
# A click on an opaque pixel of a click panel reaches the panel; a click on a clear pixel of the
# same panel reaches the window below it. The window list and the idle time read on the way.
set -euo pipefail
. "$(dirname "$0")/wait-for.sh"
probe=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$probe" >"$work/out.log" 2>"$work/err.log" &
pid=$!
wait_for "$work/out.log" '^ready' || { cat "$work/err.log"; echo "the probe did not come up"; exit 1; }

xdotool mousemove 175 200 click 1   # the opaque left half
sleep 0.5
xdotool mousemove 225 200 click 1   # the clear right half
sleep 0.5
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
cat "$work/out.log"

panel=$(grep -c '^panel' "$work/out.log" || true)
below=$(grep -c '^below' "$work/out.log" || true)
[ "$panel" -eq 1 ] || { echo "clicks on the panel: $panel (want 1)"; exit 1; }
[ "$below" -eq 1 ] || { echo "clicks through to the window below: $below (want 1)"; exit 1; }
grep -q '^below 225 200$' "$work/out.log" || { echo "the click below landed elsewhere"; exit 1; }
# The panel floats above; the window below is listed after it with its frame in global points
# (the screen is 800 high, so its top at 100 puts its bottom edge at y 400).
# The panel's window may reach above and to the right of its 100 x 100 frame, never less.
grep '^window' "$work/out.log" | head -1 | awk '$2 == 150 && $3 == 550 && $4 >= 100 && $5 >= 100 && $7 == 3 {ok = 1} END {exit !ok}' ||
    { echo "the panel is not listed first, above"; exit 1; }
grep -q '^window 100 400 300 300 layer 0$' "$work/out.log" || { echo "the window below is not listed where it is"; exit 1; }
! grep -q '^window 500 ' "$work/out.log" || { echo "a window that names no process is listed"; exit 1; }
grep -q '^idle known$' "$work/out.log" || { echo "the idle time could not be read"; exit 1; }
echo "opaque pixel caught, clear pixel passed through"
