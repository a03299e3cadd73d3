#!/usr/bin/env bash
# 데스크톱 친구 > 집중 시작: the focus card stands just above the character's head, drawn; then,
# after standing still with it long enough for the card to stop following, the character walks
# after the pointer to the other side of the screen, and the card stands over its head there too.
# Led up to the screen's top edge, where there is no room above it, the character has the card
# hanging below it, and none of the card (its buttons among them) lies under the character.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

geometry() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 0
    echo "$X $Y $WIDTH $HEIGHT"
}
# lead X Y: moves the pointer to X,Y in steps and waits until the character's window has stood at
# one place for 4 s (a character that arrives running may hang from the pointer before that).
lead() {
    local from to still=0 at before=""
    read -r from to <<<"$(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')"
    for step in $(seq 1 20); do
        xdotool mousemove $((from + (${1} - from) * step / 20)) $((to + (${2} - to) * step / 20))
        sleep 0.03
    done
    for _ in $(seq 60); do
        sleep 0.5
        at=$(geometry "$character")
        if [ "$at" = "$before" ]; then still=$((still + 1)); else still=0; fi
        before=$at
        [ "$still" -ge 8 ] && return 0
    done
    fail "the character did not come to rest near $1,$2 (last at $at)"
}
# card_at PLACE FOUND HOW NOT: waits up to 10 s for FOUND PLACE to find the card where it belongs
# beside the character (its window's geometry in cx cy cw ch, the card's in qx qy qw qh, the look
# in $home/PLACE.png); FOUND sets sx sy sw sh to where it found the character drawn, or sx to
# none. Once found, says the card HOW the character, and the card's window must show the card;
# otherwise the walk fails saying the card NOT the character.
card_at() {
    local cx cy cw ch qx qy qw qh sx sy sw sh
    for _ in $(seq 50); do
        read -r cx cy cw ch <<<"$(geometry "$character")"
        read -r qx qy qw qh <<<"$(geometry "$card")"
        "$probe" shot "$home/$1.png"
        if "$2" "$1"; then
            echo "$1: the card at $qx,$qy ${qw}x$qh $3 the character drawn at $sx,$sy ${sw}x$sh"
            [ "$("$probe" colours "$home/$1.png" "$qx" "$qy" "$qw" "$qh")" -ge 10 ] ||
                fail "$1: the card's window shows no card"
            return 0
        fi
        sleep 0.2
    done
    fail "$1: the card at $qx,$qy ${qw}x$qh $4 the character drawn at $sx,${sy:-} ${sw:-}x${sh:-}"
}

# over_head PLACE: whether the card stands over the character's head: the character's pixels (what
# differs by over 16 levels from the desktop as it was with the character at the lower left, in
# its window below the card) begin within 16 pixels under the card's foot (the tail's tip, 4
# points above the head), and the card's middle is over them.
over_head() {
    local foot=$((qy + qh)) middle=$((qx + qw / 2))
    read -r sx sy sw sh <<<"$("$probe" box "$home/before.png" "$home/$1.png" "$cx" "$foot" "$cw" $((cy + ch - foot)) 16)"
    [ "$sx" != none ] && [ "$middle" -ge "$sx" ] && [ "$middle" -le $((sx + sw)) ] && [ "$sy" -le $((foot + 16)) ]
}

# under_character PLACE: whether the card hangs below the character: the character's pixels above
# the card's top (what differs by over 16 levels from the desktop as it was, in its window) end at
# least 2 pixels above it, rather than running on into the card, and the card's middle is under
# them.
under_character() {
    local middle=$((qx + qw / 2))
    sx=none
    if [ "$qy" -gt "$cy" ]; then
        read -r sx sy sw sh <<<"$("$probe" box "$home/before.png" "$home/$1.png" "$cx" "$cy" "$cw" $((qy - cy)) 16)"
    fi
    [ "$sx" != none ] && [ $((sy + sh)) -le $((qy - 2)) ] && [ "$middle" -ge "$sx" ] && [ "$middle" -le $((sx + sw)) ]
}

over() { card_at "$1" over_head "stands over" "is not over"; }
below() { card_at "$1" under_character "hangs below" "does not hang clear below"; }

start_by_character e2e.focusbubble || fail "the program shows no character"
# The character's window: the largest of the program's shown windows where the character was seen.
character=$(for w in $(shown_windows); do
    read -r x y w2 h <<<"$(geometry "$w")"
    [ -n "${h:-}" ] && [ "$bx" -ge "$x" ] && [ "$bx" -lt $((x + w2)) ] && [ "$by" -ge "$y" ] && [ "$by" -lt $((y + h)) ] &&
        echo "$((w2 * h)) $w"
done | sort -n | tail -n 1 | cut -d' ' -f2)
[ -n "$character" ] || fail "no window of the program shows the character at $bx,$by"
echo "the character stands at $bx,$by in window $character: $(geometry "$character")"
"$probe" shot "$home/before.png"

# card_since BEFORE: a window shown since BEFORE (what shown_windows printed then) at least 60
# pixels high, if one shows: the card, not a bubble.
card_since() {
    local w h
    for w in $(comm -13 <(echo "$1") <(shown_windows)); do
        read -r _ _ _ h <<<"$(geometry "$w")"
        [ "${h:-0}" -ge 60 ] && { echo "$w"; return 0; }
    done
}
before=$(shown_windows)
why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "집중 시작") || fail "$why"
card=$(said_within 15 card_since "$before") || fail "the focus session showed no card"

lead 400 320
over "upper left"
# Standing still this long, the card no longer follows on a clock: the character's step wakes it.
sleep 2
lead 900 560
over "lower right"
lead 640 3
below "top edge"
stop_cleanly "$log"
echo "the focus card stands over the character and follows it, and below it at the screen's top"
