#!/usr/bin/env bash
# With the dashboard open, a pointer that comes up from the screen's bottom edge straight into the
# dashboard leads the character round the window, never across it. Shots are taken all through
# the approach and until the character rests beside the window; none of them shows a colour in
# the window's lower part (its border included, as the window manager frames it) that the shot
# with the character at rest there lacks. The pointer rests inside the window at the end, so what
# it hovers is in that last shot too.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

start_by_character e2e.petfrombelow || fail "the program shows no character"
why=$(open_dashboard "$log" "$bx" "$by") || fail "$why"
window=$(framed_window '^(브램블윅|Bramblewick)$') || fail "\"설정 열기\" opened no dashboard"
settled_dash_button "$log" "설정" >/dev/null || fail "no \"설정\" tile on the dashboard"
placed "$window"

# The frame the window manager put round the window: its place grown by _NET_FRAME_EXTENTS
# (left, right, top, bottom).
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r left right top bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | awk -F' = ' '{gsub(/,/, "", $2); print $2}')"
fx=$((X - left)) fy=$((Y - top)) fw=$((WIDTH + left + right)) fh=$((HEIGHT + top + bottom))
screen_height=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[2]}')
echo "the dashboard's frame: ${fw}x$fh at $fx,$fy; $((screen_height - fy - fh)) pixels below it"
[ $((fy + fh)) -lt $((screen_height - 8)) ] || fail "the dashboard leaves no room below it to come from"

# The pointer at the screen's bottom edge, straight below the window's middle; the character
# comes to rest by it, below the window.
px=$((fx + fw / 2))
xdotool mousemove "$px" $((screen_height - 1))
at_rest "$home/below" "$fx" "$fy" "$fw" "$fh" || fail "the character did not stop walking below the dashboard"

# Two shooters, half a shot apart, until told to stop; then the pointer comes up into the window
# at a hand's pace, 6 pixels every 15 ms, to 60 pixels inside its bottom edge.
shoot() {
    local n=0
    while [ ! -e "$home/stop" ]; do
        n=$((n + 1))
        "$probe" shot "$home/approach-$1-$n.png"
    done
}
shoot a &
pids+=($!)
sleep 0.03
shoot b &
pids+=($!)
sleep 0.1
for ((y = screen_height - 1; y > fy + fh - 60; y -= 6)); do
    xdotool mousemove "$px" "$y"
    sleep 0.015
done
at_rest "$home/inside" "$fx" "$fy" "$fw" "$fh" || fail "the character did not stop walking with the pointer in the dashboard"
touch "$home/stop"
wait "${pids[@]: -2}"
"$probe" shot "$home/rest.png"

band=$((fh < 120 ? fh : 120))
shots=0
for shot in "$home"/approach-*.png; do
    shots=$((shots + 1))
    fresh=$("$probe" newcolours "$home/rest.png" "$shot" "$fx" $((fy + fh - band)) "$fw" "$band")
    [ "$fresh" -eq 0 ] || fail "$(basename "$shot"): $fresh colours came into the dashboard's lower $band pixels: the character crossed it"
done
[ "$shots" -ge 20 ] || fail "only $shots shots were taken during the approach"
echo "in $shots shots of the approach the character stood on no part of the dashboard's lower $band pixels"

stop_cleanly "$log" || exit 1
echo "the character went round the dashboard from below"
