#!/usr/bin/env bash
# 데스크톱 친구 > 놀이 > 숨바꼭질, chosen with the character high on the screen: the character leaves
# for its hiding place at the screen's foot, and the game's first line ("숨바꼭질 시작! …") is said
# from there, its bubble over the peeking head in every shot, not left where the character stood.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

start_by_character e2e.hideseek || fail "the program shows no character"
# Led up to the upper middle of the screen, far above any hiding place at its foot.
"$probe" shot "$home/low.png"
for y in $(seq 600 -25 250); do xdotool mousemove 640 "$y"; sleep 0.03; done
# The character walks up after the pointer and comes to rest there.
at=$(character_rest "$probe" "$home" "$home/low.png") || fail "$at"
read -r bx by <<<"$at"
[ "$by" -lt 450 ] || fail "the character did not come up to the pointer (at ${bx:-?},${by:-?})"
echo "the character stands at $bx,$by"

said=$(grep -c '^QA bubble shown' "$log" || true)
why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "놀이" "숨바꼭질") || fail "$why"
xdotool mousemove 1270 10
line=""
for _ in $(seq 100); do
    line=$(grep '^QA bubble shown' "$log" | tail -n +$((said + 1)) | grep '숨바꼭질 시작' | tail -n 1 || true)
    [ -n "$line" ] && break
    sleep 0.1
done
[ -n "$line" ] || fail "the game said no \"숨바꼭질 시작\" line"
read -r bw bh < <(awk '{split($4, g, /[x+]/); print g[1], g[2]}' <<<"$line")

# bubble: the geometry of the program's shown window of the bubble's size, as "x y w h".
# piece: the program's other shown window lowest on the screen, the peeking character's.
windows() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        echo "$X $Y $WIDTH $HEIGHT"
    done
}
for shot in 1 2 3; do
    sleep 0.7
    "$probe" shot "$home/shot$shot.png"
    # The bubble's and the hiding character's windows, once both are shown (3 s at most).
    for _ in $(seq 30); do
        all=$(windows)
        bubble=$(awk -v w="$bw" -v h="$bh" '$3 == w && $4 == h' <<<"$all" | sed -n 1p)
        piece=$(awk -v w="$bw" -v h="$bh" '!($3 == w && $4 == h) && $4 < 120' <<<"$all" | sort -k2 -n | tail -n 1)
        [ -n "$bubble" ] && [ -n "$piece" ] && break
        sleep 0.1
    done
    [ -n "$bubble" ] || fail "shot $shot: no bubble window ${bw}x$bh among: $all"
    [ -n "$piece" ] || fail "shot $shot: no window of the hiding character among: $all"
    read -r qx qy qw qh <<<"$bubble"
    read -r cx cy cw ch <<<"$piece"
    echo "shot $shot: bubble at $qx,$qy ${qw}x$qh, the character peeking at $cx,$cy ${cw}x$ch"
    [ "$cy" -gt 600 ] || fail "shot $shot: the character is not hiding at the screen's foot"
    # Over the head: the bubble's foot just above the peeking window, across its middle.
    middle=$((cx + cw / 2))
    [ "$middle" -ge "$qx" ] && [ "$middle" -le $((qx + qw)) ] ||
        fail "shot $shot: the bubble at $qx..$((qx + qw)) is not over the character at x $middle"
    gap=$((cy - qy - qh))
    [ "$gap" -ge -10 ] && [ "$gap" -le 40 ] ||
        fail "shot $shot: the bubble's foot at y $((qy + qh)) is not just above the character at y $cy"
    [ "$("$probe" colours "$home/shot$shot.png" "$qx" "$qy" "$qw" "$qh")" -ge 3 ] ||
        fail "shot $shot: the bubble's window shows no bubble"
    [ "$("$probe" colours "$home/shot$shot.png" "$cx" "$cy" "$cw" "$ch")" -ge 3 ] ||
        fail "shot $shot: the hiding character's window shows no character"
done
stop_cleanly "$log"
echo "the hide-and-seek line is said over the hiding character"
