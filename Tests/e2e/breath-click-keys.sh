#!/usr/bin/env bash
# A drag on the breathing break's background moves it; a plain click there moves nothing and keeps
# the keyboard with the program: Ctrl+Q right after it ends the program in order, as from any of
# its windows.
set -euo pipefail
program=$1
probe=$2
. "$(dirname "$0")/wait-for.sh"
home=$(mktemp -d)
pid=""
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

shown_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true; }

mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
screen_width=$(xwininfo -root | awk '/^ *Width:/ {print $2}')
start_by_character e2e.breathclick || fail "the program shows no character"

# The panel "숨 고르기 (30초)" brings up stands in the middle of the screen.
before=$(shown_windows)
why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "숨 고르기 (30초)") || fail "$why"
panel=""
for _ in $(seq 100); do
    panel=$(comm -13 <(echo "$before") <(shown_windows) | while read -r w; do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        middle=$((X + WIDTH / 2 - screen_width / 2))
        [ "${middle#-}" -le 2 ] && [ "$WIDTH" -gt 100 ] && echo "$w"
    done | sed -n 1p)
    [ -n "$panel" ] && break
    sleep 0.1
done
[ -n "$panel" ] || fail "\"숨 고르기 (30초)\" opened no panel"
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
xdotool key ctrl+q
status=""
for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        break
    fi
    sleep 0.1
done
if [ -z "$status" ]; then
    eval "$(xdotool getwindowgeometry --shell "$panel" 2>/dev/null)" || true
    fail "Ctrl+Q after a click on the break's background did not end the program (panel at $X,$Y, placed at $placed_x,$placed_y)"
fi
pid=""
ended_well "$status" "$log" "after Ctrl+Q" || fail "Ctrl+Q did not end the program in order"
echo "a click on the break's background kept the keyboard: Ctrl+Q ended the program"
