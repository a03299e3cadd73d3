#!/usr/bin/env bash
# For a user who reads English, the tour that the settings page's guide starts ("Walk through it in
# bubbles") says its four lines in bubbles that are English from end to end: the step counter,
# the line and whatever lead or tail the character's voice adds, with no Korean word among them.
# Each click on a bubble brings the next line. Without a tray, the line on the way back to the
# dashboard names the character's right-click.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
export LANGUAGE=en LANG=en_US.UTF-8
log="$home/err.log"
pids=()
fail() { echo "$1"; grep -v '^QA dash \(button\|text\)' "$log" | tail -n 40; exit 1; }

start_by_character e2e.englishtour || fail "the program shows no character"
menu_pick "$log" "$bx" "$by" "Open settings" || fail "the character's menu has no \"Open settings\""
click_dash_button "$log" "Settings" || fail "the dashboard shows no \"Settings\""
window=$(xdotool search --onlyvisible --name '^Bramblewick$' 2>/dev/null | sed -n 1p || true)
[ -n "$window" ] || fail "no dashboard window"
eval "$(xdotool getwindowgeometry --shell "$window")"
box=$(bring_dash_button "$log" "Show the guide again") || fail "$box"
read -r px py pw ph <<<"$box"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
click_dash_button "$log" "Walk through it in bubbles" || fail "the guide offers no \"Walk through it in bubbles\""

# bubble N: waits up to 10 s for the bubble of the tour's line N and prints its log line's
# geometry and text.
bubble() {
    local line=""
    for _ in $(seq 100); do
        line=$(grep "^QA bubble shown [0-9x+-]* ($1/4) " "$log" | tail -n 1 || true)
        [ -n "$line" ] && break
        sleep 0.1
    done
    [ -n "$line" ] || return 1
    echo "${line#QA bubble shown }"
}

# still_window W H: where the program's shown window of that size (the bubble, which follows the
# character) stands once it has stayed put for half a second, as "x y".
still_window() {
    local w before="" at=""
    for _ in $(seq 40); do
        at=""
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$w")"
            [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && at="$X $Y"
        done
        [ -n "$at" ] && [ "$at" = "$before" ] && { echo "$at"; return 0; }
        before=$at
        sleep 0.5
    done
    echo "no window of the bubble's size ${1}x$2 stood still"
    return 1
}

for step in 1 2 3 4; do
    shown=$(bubble "$step") || fail "the tour showed no bubble for its line $step"
    geometry=${shown%% *}
    text=${shown#* }
    korean=$(LC_ALL=C.UTF-8 grep -P '[\x{1100}-\x{11FF}\x{3130}-\x{318F}\x{AC00}-\x{D7A3}]' <<<"$text" || true)
    [ -z "$korean" ] || fail "line $step of the tour is not all English: $text"
    echo "line $step: $text"
    # This desktop has no tray: the way back to the dashboard is the character's right-click.
    if [ "$step" -eq 2 ]; then
        [[ "$text" == *"Right-click me and choose 'Open settings'"* ]] || fail "line 2 does not name the right-click: $text"
        [[ "$text" != *tray* ]] || fail "line 2 names a tray that is not there: $text"
    fi
    [ "$step" -lt 4 ] || break
    IFS='x+' read -r w h _ _ <<<"$geometry"
    at=$(still_window "$w" "$h") || fail "$at"
    read -r x y <<<"$at"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
done
stop_cleanly "$log"
echo "the four lines of the tour are English"
