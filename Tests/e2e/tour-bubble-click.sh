#!/usr/bin/env bash
# The tour's bubble stays under the pointer that comes to click it: started from the guide sheet
# ("말풍선으로 따라 하기"), its first bubble, once it stands still, still holds the pointer a
# moment after the pointer came onto it, and the click there brings the second line.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

start_by_character e2e.tourclick || fail "the program shows no character"
open_dashboard "$log" "$bx" "$by" "설정" || fail "the settings page did not open"
why=$(press_dash_button "사용법 다시 보기") || fail "$why"
click_dash_button "$log" "말풍선으로 따라 하기" || fail "the guide offers no \"말풍선으로 따라 하기\""

# The tour closes the dashboard, and the character runs to the pointer: one that arrives running
# may cling to it for 4 s, hanging still below it, and a pointer that moves then takes it along,
# and the bubble with it. The bubble stands still once the character has let go and come to rest.
first=$(bubble_window "(1/4) " 5) || fail "the tour's first bubble did not come to stand still"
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
bubble_window "(2/4) " >/dev/null || fail "the click on the first bubble did not bring the second line"
echo "the click on the bubble brought the tour's second line"
stop_cleanly "$log"
