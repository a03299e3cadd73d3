#!/usr/bin/env bash
# The tour's bubble stays under the pointer that comes to click it: started from the guide sheet
# ("말풍선으로 따라 하기"), its first bubble, once it stands still, still holds the pointer a
# moment after the pointer came onto it, and the click there brings the second line.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
log="$home/err.log"
pids=()
fail() { echo "$1"; grep -v '^QA dash \(button\|text\)' "$log" | tail -n 40; exit 1; }

# bubble_window N [SECONDS]: waits up to 10 s for the bubble of the tour's line N and prints its
# window, found by the size the log gives, as "id x y w h" once it has stood still for SECONDS
# (half a second unless given; 20 s at most).
bubble_window() {
    local line="" w h at before="" still=0
    for _ in $(seq 100); do
        line=$(grep "^QA bubble shown [0-9x+-]* ($1/4) " "$log" | tail -n 1 || true)
        [ -n "$line" ] && break
        sleep 0.1
    done
    [ -n "$line" ] || return 1
    IFS='x+' read -r w h _ _ <<<"$(awk '{print $4}' <<<"$line")"
    for _ in $(seq 40); do
        at=$(for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] && echo "$id $X $Y $WIDTH $HEIGHT"
        done | sed -n 1p)
        if [ -n "$at" ] && [ "$at" = "$before" ]; then still=$((still + 1)); else still=0; fi
        [ "$still" -ge "$(awk -v s="${2:-0.5}" 'BEGIN {print int(s * 2)}')" ] && { echo "$at"; return 0; }
        before=$at
        sleep 0.5
    done
    return 1
}

start_by_character e2e.tourclick || fail "the program shows no character"
open_dashboard "$log" "$bx" "$by" "설정" || fail "the settings page did not open"
window=$(xdotool search --onlyvisible --name '^브램블윅$' 2>/dev/null | sed -n 1p || true)
eval "$(xdotool getwindowgeometry --shell "$window")"
box=$(bring_dash_button "$log" "사용법 다시 보기") || fail "$box"
read -r px py pw ph <<<"$box"
xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 1
click_dash_button "$log" "말풍선으로 따라 하기" || fail "the guide offers no \"말풍선으로 따라 하기\""

# The tour closes the dashboard, and the character runs to the pointer: one that arrives running
# may cling to it for 4 s, hanging still below it, and a pointer that moves then takes it along,
# and the bubble with it. The bubble stands still once the character has let go and come to rest.
first=$(bubble_window 1 5) || fail "the tour's first bubble did not come to stand still"
read -r id x y w h <<<"$first"
echo "the first bubble stands at $x,$y (${w}x$h)"
# The pointer goes the shortest way onto the bubble, a few pixels, so the character has no reason
# to move: nor has the bubble.
read -r mx my < <(xdotool getmouselocation | awk '{sub("x:", "", $1); sub("y:", "", $2); print $1, $2}')
tx=$((mx < x + 10 ? x + 10 : (mx > x + w - 10 ? x + w - 10 : mx)))
ty=$((my < y + 6 ? y + 6 : (my > y + h - 6 ? y + h - 6 : my)))
xdotool mousemove "$tx" "$ty"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$X $Y" = "$x $y" ] ||
    fail "the bubble moved from $x,$y to $X,$Y when the pointer came onto it (from $mx,$my to $tx,$ty)"
echo "a second after the pointer came onto it (from $mx,$my to $tx,$ty) the bubble still stands at $X,$Y"
xdotool click 1
bubble_window 2 >/dev/null || fail "the click on the first bubble did not bring the second line"
echo "the click on the bubble brought the tour's second line"
stop_cleanly "$log"
