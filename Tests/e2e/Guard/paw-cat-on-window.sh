#!/usr/bin/env bash
# On this desktop no application runs in a scope of its own. A game's window started from a script
# is in front when the guard's paw is sent: the cat runs onto that window and stands on its top
# edge, over the middle of its right half, with its paw up.
set -euo pipefail
. "$(dirname "$0")/../wait-for.sh"
program=$1
probe=$2
home=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
# The whole day on every day, one drift block enough for a nudge, the cat with its paw held up 8 s.
python3 - "$(suite_folder e2e.paw)/e2e.paw.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"drift.on": True, "drift.needed": 1, "drift.cat": True, "drift.paw": True, "drift.pawSeconds": 8.0,
                   "drift.hours": b'{"start":0,"end":0,"weekdaysOnly":false}'}, f, fmt=plistlib.FMT_BINARY)
PY

"$probe" window steam >"$home/steam.log" 2>&1 &
pids+=($!)
game=""
for _ in $(seq 200); do game=$(xdotool search --onlyvisible --class '^steam$' 2>/dev/null | sed -n 1p) && [ -n "$game" ] && break; sleep 0.1; done
[ -n "$game" ] || { cat "$home/steam.log"; echo "the game's window did not show"; exit 1; }
xdotool windowmove --sync "$game" 520 330
xdotool windowactivate --sync "$game"
# The window's frame as the user sees it: the client's place less the title bar and borders.
read -r left top <<<"$(xwininfo -id "$game" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')"
read -r width <<<"$(xwininfo -id "$game" | awk '/Width:/ {print $NF}')"
extents=$(xprop -id "$game" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
IFS=, read -r fl fr ft fb <<<"$extents"
left=$((left - fl)) top=$((top - ft)) width=$((width + fl + fr))
xdotool mousemove 30 770  # the pointer and the character far from the window's top
# shellcheck disable=SC2046
settled_shot "$home/before.png" 0 0 $(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

"$program" --qa-defaults e2e.paw --qa-drift-block 2 >"$home/out.log" 2>"$home/err.log" &
pid=$!
pids+=("$pid")
wait_for "$home/err.log" '^QA drift pawUp true' 30
at_rest "$home/raised" || { echo "the cat did not stop running"; exit 1; }
"$probe" shot "$home/raised.png"
# What came between the shots in a band over the window's top edge: the cat alone.
read -r bx by bw bh <<<"$("$probe" box "$home/before.png" "$home/raised.png" "$left" $((top - 200)) "$width" 240)"
[ "$bx" != none ] || { echo "nothing new over the window's top edge (frame $width wide at $left,$top)"; exit 1; }
bottom=$((by + bh - 1))
echo "the cat's pixels: ${bw}x${bh}+${bx}+${by}; the window's top edge at $top, from $left, $width wide"
[ "$bottom" -ge $((top - 16)) ] && [ "$bottom" -le $((top + 8)) ] || { echo "the cat's feet are at $bottom, not on the edge at $top"; exit 1; }
[ "$by" -lt "$top" ] || { echo "the cat does not stand above the edge"; exit 1; }
middle=$((bx + bw / 2))
[ "$middle" -gt $((left + width / 2)) ] && [ "$middle" -lt $((left + width)) ] ||
    { echo "the cat stands at x $middle, not over the right half of the window ($left + $width)"; exit 1; }
stop_cleanly "$home/err.log" || exit 1
echo "the cat stands on the front window's top edge"
