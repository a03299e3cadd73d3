# What the two-copy walks do with a copy's windows on the shared 1280x800 desktop; sourced after
# wait-for.sh, with $probe the ScreenProbe.
#   seat PID EDGE           the window of the friend's seat: shown, 40 points in from the screen's
#                           left edge, along the bottom (bottom) or the top (top) of the screen
#   uncovered WINDOW        a point of WINDOW no other window of the copies covers
#   chat PID NAME SEAT      clicks such a point of the seat and prints the chat window named
#                           NAME that opens within 30 s
#   shot FILE               the whole screen
#   differ A B WINDOW       how many pixels of WINDOW differ between shots A and B
#   message_field WINDOW [TEXT]  clicks into the chat window's message field, types TEXT (default
#                           "hello bram 42") and prints how far above the window's bottom the
#                           field lies; nothing when no field took the text

near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }

seat() {
    local pid=$1 edge=$2 id X Y WIDTH HEIGHT SCREEN WINDOW
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        near "$X" 40 || continue
        if [ "$edge" = bottom ] && near $((Y + HEIGHT)) 800; then echo "$id"; return; fi
        if [ "$edge" = top ] && near "$Y" 0; then echo "$id"; return; fi
    done
}

# seat_drawn SEAT FILE: with $probe set, shoots the screen to FILE once the seat's window shows the
# same in two shots a moment apart (settled_shot): the friend's look and state drawn on it.
seat_drawn() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    settled_shot "$2" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# uncovered WINDOW: a point of WINDOW, as "x y", that no other shown window of the copies covers;
# nothing when each is covered. The copies' characters walk after the pointer, and one that
# reaches a seat before the click takes it: the seat gets no click and opens no chat window.
uncovered() {
    local id X Y WIDTH HEIGHT SCREEN WINDOW others=""
    for id in $(xdotool search --onlyvisible --class '^Kettlemoor$' 2>/dev/null); do
        [ "$id" = "$1" ] && continue
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        others+="$X $Y $WIDTH $HEIGHT "
    done
    eval "$(xdotool getwindowgeometry --shell "$1")"
    awk -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" -v others="$others" 'BEGIN {
        n = split(others, o, " ")
        for (py = y + h - 10; py > y + 5; py -= 8)
            for (px = x + 8; px < x + w - 5; px += 8) {
                covered = 0
                for (i = 1; i < n; i += 4)
                    if (px >= o[i] && px < o[i] + o[i + 2] && py >= o[i + 1] && py < o[i + 1] + o[i + 3]) covered = 1
                if (!covered) { print px, py; exit }
            }
    }'
}

chat() {
    local id at
    for _ in $(seq 300); do
        at=$(uncovered "$3")
        [ -n "$at" ] && break
        sleep 0.1
    done
    [ -n "$at" ] || { echo "the copies' windows covered the seat for 30 s" >&2; return; }
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
    # A sanitized copy sharing a loaded machine with the other copy takes seconds to build and
    # show a chat window (3 s here with both copies on one processor): it is given 30.
    for _ in $(seq 300); do
        # Other small windows may carry the friend's name too; the chat window is 280 wide at least.
        # Without --all a window meeting either condition would do: the copy's speech bubble, say.
        for id in $(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null); do
            [ "$(xdotool getwindowgeometry --shell "$id" | awk -F= '$1 == "WIDTH" {print $2}')" -ge 280 ] &&
                { echo "$id"; return; }
        done
        sleep 0.1
    done
}

shot() { "$probe" shot "$1"; }

differ() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$3")"
    "$probe" differ "$1" "$2" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# The composer sits above the photo row at the window's bottom: the field on the left, its send
# button on the right. The row's height depends on the fonts, so the field is found by typing into
# it: the window changes once the text lands there (10 s at most: a loaded machine draws it late,
# and text typed again at the next height would land in the same field).
message_field() {
    local window=$1 text=${2:-hello bram 42} up X Y WIDTH HEIGHT SCREEN WINDOW
    local before after
    before=$(mktemp --suffix=.png) after=$(mktemp --suffix=.png)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    for up in 58 52 64 46 70; do
        shot "$before"
        xdotool mousemove $((X + 70)) $((Y + HEIGHT - up)) click 1
        sleep 0.3
        xdotool type --delay 30 "$text"
        if said_within 10 changed_since "$before" "$after" "$window" >/dev/null; then
            echo "$up"
            break
        fi
    done
    rm -f "$before" "$after"
}

# changed_since BEFORE AFTER WINDOW: shoots the screen to AFTER and prints how many pixels of
# WINDOW differ from the shot BEFORE; nothing when none do.
changed_since() {
    local changed
    shot "$2"
    changed=$(differ "$1" "$2" "$3")
    [ "$changed" = 0 ] || echo "$changed"
}
