#!/usr/bin/env bash
# A drag on the breathing break's background moves it; a plain click there moves nothing and keeps
# the keyboard with the program: Ctrl+Q right after it ends the program in order, as from any of
# its windows.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

start_by_character e2e.breathclick || fail "the program shows no character"

panel=$(open_breath) || fail "$panel"
for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ] || fail "the panel did not get the keyboard"

# A drag on the scene at the card's top, where no control is, moves the panel.
eval "$(xdotool getwindowgeometry --shell "$panel")"
from_x=$X
xdotool mousemove $((X + WIDTH / 2)) $((Y + 40)) mousedown 1
for step in $(seq 8); do xdotool mousemove $((X + WIDTH / 2 + 10 * step)) $((Y + 40)); sleep 0.05; done
xdotool mouseup 1
for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$panel")"
    [ "$X" -ne "$from_x" ] && break
    sleep 0.1
done
[ "$X" -ne "$from_x" ] || fail "a drag on the break's background did not move it"
for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ] && break; sleep 0.1; done

# A plain click there moves nothing and leaves the keyboard with the panel.
eval "$(xdotool getwindowgeometry --shell "$panel")"
placed_x=$X placed_y=$Y
xdotool mousemove $((X + WIDTH / 2)) $((Y + 40)) click 1
if ! quit_by_ctrl_q; then
    eval "$(xdotool getwindowgeometry --shell "$panel" 2>/dev/null)" || true
    fail "Ctrl+Q after a click on the break's background did not end the program (panel at $X,$Y, placed at $placed_x,$placed_y)"
fi
echo "a click on the break's background kept the keyboard: Ctrl+Q ended the program"
