#!/usr/bin/env bash
# Two friends on one desktop, started already paired (stored-pair.sh), Anna with "다른 앱 창에
# 매달기" on. She drags Bram's seat from the bottom of her screen onto the top edge of another
# program's window and lets go: the seat stands on that edge, and stays there shown and drawn
# while nothing moves. Pulled down and let go, it springs back onto the edge. When the window is
# moved the seat comes along, and when the window closes the seat falls back to the bottom of the
# screen.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
window_probe=$4
source "$here/friend-windows.sh"
source "$here/stored-pair.sh"
source "$here/../stays-drawn.sh"

# The other program's window, in the middle of the screen, clear of both rooms.
"$window_probe" 400 320 500 200 >"$work/window.log" 2>&1 &
window_pid=$!
pids+=("$window_pid")
wait_for "$work/window.log" '^shown ' || fail "the probe window did not show"
window=$(awk '$1 == "shown" {print $2}' "$work/window.log")

# frame: the probe's frame with the window manager's decorations, "left top width".
frame() {
    local extents info X Y WIDTH
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep '=' | sed 's/.*= *//; s/,//g')
    [ -n "$extents" ] || return 1
    read -r l r t _ <<<"$extents"
    info=$(xwininfo -id "$window")
    X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info") Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    WIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
    echo "$((X - l)) $((Y - t)) $((WIDTH + l + r))"
}
at=""
for _ in $(seq 100); do at=$(frame) && break; sleep 0.1; done
[ -n "$at" ] || fail "the window manager did not frame the probe window"
read -r left top width <<<"$at"
echo "the other program's window spans x $left to $((left + width)), its top edge at y $top"

pair_start '{"social.room.hang": true}' '{}'
annaSeat=""
for _ in $(seq 200); do annaSeat=$(seat "$anna" bottom) && [ -n "$annaSeat" ] && break; sleep 0.1; done
[ -n "$annaSeat" ] || fail "Bram has no seat along the bottom of Anna's screen"
seat_drawn "$annaSeat" "$work/bare.png"  # nothing on the window's top edge yet

# seat_bottom: the middle and the bottom of the seat's window, "x y".
seat_bottom() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$annaSeat")"
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT))"
}
# wait_seat X Y: waits up to 10 s for the seat's bottom middle to come within 3 pixels of X,Y.
wait_seat() {
    local x y
    for _ in $(seq 100); do
        read -r x y <<<"$(seat_bottom)"
        [ $((x - $1)) -le 3 ] && [ $(($1 - x)) -le 3 ] && [ $((y - $2)) -le 3 ] && [ $(($2 - y)) -le 3 ] && return 0
        sleep 0.1
    done
    echo "the seat's bottom middle is at $x,$y, not $1,$2"
    return 1
}

# The drag: taken by its middle, carried over the window's top edge, slowed down and let go with
# its bottom 6 pixels above that edge.
eval "$(xdotool getwindowgeometry --shell "$annaSeat")"
grabX=$((X + WIDTH / 2)) grabY=$((Y + HEIGHT / 2))
toX=$((left + width / 2)) toY=$((top - 6 - HEIGHT / 2))
xdotool mousemove "$grabX" "$grabY"
sleep 0.3
xdotool mousedown 1
for step in $(seq 1 12); do
    xdotool mousemove $((grabX + (toX - grabX) * step / 12)) $((grabY + (toY - 1 - grabY) * step / 12))
    sleep 0.05
done
sleep 0.2
xdotool mousemove "$toX" "$toY"
sleep 0.4
xdotool mouseup 1
xdotool mousemove 1200 700
wait_seat "$toX" "$top" || fail "Bram's seat let go over the window's top edge does not stand on it"
echo "Bram's seat stands on the window's top edge"
drawn=$(stays_drawn "$probe" "$work/bare.png" "$annaSeat" "$work") || fail "the seat on the window's top edge blinks: $drawn"
echo "the seat stays shown and drawn on the window's top edge: $drawn"

# Pulled 80 pixels down, held still until the seat has come along (10 s at most) and let go.
eval "$(xdotool getwindowgeometry --shell "$annaSeat")"
grabX=$((X + WIDTH / 2)) grabY=$((Y + HEIGHT / 2))
xdotool mousemove "$grabX" "$grabY"
sleep 0.3
xdotool mousedown 1
for step in $(seq 1 8); do
    xdotool mousemove "$grabX" $((grabY + 80 * step / 8))
    sleep 0.05
done
sleep 0.4
for _ in $(seq 100); do
    read -r _ pulled <<<"$(seat_bottom)"
    [ "$pulled" -lt $((top + 60)) ] || break
    sleep 0.1
done
xdotool mouseup 1
xdotool mousemove 1200 700
[ "$pulled" -ge $((top + 60)) ] || fail "the pull took the seat's bottom only to y $pulled"
wait_seat "$toX" "$top" || fail "the seat pulled down to y $pulled and let go did not spring back onto the window's top edge"
# Its last bounces: it stands still at the edge in two looks.
still=""
for _ in $(seq 50); do
    now=$(seat_bottom)
    [ "$now" = "$still" ] && break
    still=$now
    sleep 0.2
done
wait_seat "$toX" "$top" || fail "the seat that sprang back onto the window's top edge did not stay there"
echo "pulled down to y $pulled and let go, the seat sprang back onto the window's top edge"

move_window "$window" 560 420
read -r movedLeft movedTop _ <<<"$(frame)"
wait_seat $((toX + movedLeft - left)) "$movedTop" || fail "the seat did not follow the moved window"
echo "the seat followed the window to its top edge at y $movedTop"

kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
wait_seat_fallen() {
    local x y
    for _ in $(seq 100); do
        read -r x y <<<"$(seat_bottom)"
        [ "$y" -ge 797 ] && return 0
        sleep 0.1
    done
    return 1
}
wait_seat_fallen || fail "the seat did not fall when its window closed"
echo "the seat fell back to the bottom when the window closed"
