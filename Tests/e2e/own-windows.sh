#!/usr/bin/env bash
# The program's own windows stay usable with the character out. A line said while the pointer
# rests on the character comes up clear of the pointer and goes within its time. With the
# dashboard open and the pointer on its "설정" tile, the character waits outside the window: the
# tile's pixels stay as they were before the pointer came, and a click on the tile opens the page.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

count() { grep -c "^QA $1" "$log" || true; }

start_by_character e2e.ownwindows || fail "the program shows no character"
echo "character at $bx,$by"

# Three quick clicks make the character dizzy, and it says so; the pointer stays on it.
shown=$(count "bubble shown") gone=$(count "bubble gone")
xdotool mousemove "$bx" "$by" click --repeat 3 --delay 200 1
for _ in $(seq 50); do [ "$(count "bubble shown")" -gt "$shown" ] && break; sleep 0.1; done
[ "$(count "bubble shown")" -gt "$shown" ] || fail "three clicks on the character said nothing"
said=$(date +%s)
line=$(grep '^QA bubble shown' "$log" | tail -n 1)
read -r w h x y <<<"$(awk '{split($4, f, /[x+]/); print f[1], f[2], f[3], f[4]}' <<<"$line")"
echo "the line's bubble: ${w}x$h at $x,$y"
if [ "$bx" -ge "$x" ] && [ "$bx" -lt $((x + w)) ] && [ "$by" -ge "$y" ] && [ "$by" -lt $((y + h)) ]; then
    fail "the bubble came up under the pointer"
fi
# Short lines stay 6 s, and 1.5 s more once a hover ends.
for _ in $(seq 120); do [ "$(count "bubble gone")" -gt "$gone" ] && break; sleep 0.1; done
[ "$(count "bubble gone")" -gt "$gone" ] || fail "the bubble stayed while the pointer rested on the character"
echo "the bubble went after $(($(date +%s) - said)) s"

lead_character || fail "the character is gone after its line"
why=$(open_dashboard "$log" "$bx" "$by") || fail "$why"
window=$(framed_window '^(브램블윅|Bramblewick)$') || fail "\"설정 열기\" opened no dashboard"
# The window manager puts the window in its place, where the page logs its tiles again.
settled_dash_button "$log" "설정" >/dev/null || fail "no \"설정\" tile on the dashboard"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "dashboard window ${WIDTH}x$HEIGHT at $X,$Y"
box=$(page_button_box dash "$log" "설정")
read -r tx ty tw th <<<"$box"
tx=${tx%.*} ty=${ty%.*} tw=${tw%.*} th=${th%.*}
echo "the \"설정\" tile: ${tw}x$th at $tx,$ty"

# The pointer rests inside the window by its top left corner, the character beside it there; then
# the pointer goes onto the tile (which shows no hover) in one move. The tile is shot before the
# move and again once the character has stopped walking outside the window (the page's live
# figures change inside it).
xdotool mousemove $((X + 20)) $((Y + 20))
at_rest "$home/corner" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "the character did not stop walking by the window's corner"
"$probe" shot "$home/before.png"
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2))
at_rest "$home/tile" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "the character did not stop walking with the pointer on the tile"
"$probe" shot "$home/waited.png"
[ "$(page_button_box dash "$log" "설정")" = "$box" ] || fail "the tiles moved while the pointer was on the window"
changed=$("$probe" differ "$home/before.png" "$home/waited.png" "$tx" "$ty" "$tw" "$th")
[ "$changed" -eq 0 ] || fail "$changed pixels of the \"설정\" tile changed once the pointer rested on it"
xdotool click 1
wait_dash_button "$log" "로그인 시 자동 실행" >/dev/null || fail "a click on the \"설정\" tile did not open the page"

stop_cleanly "$log" || exit 1
echo "the line's bubble went in its time, and the character left the hovered tile alone and its click through"
