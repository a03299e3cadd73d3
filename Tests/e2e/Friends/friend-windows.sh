# What the two-copy walks do with a copy's windows on the shared 1280x800 desktop; sourced after
# wait-for.sh, with $probe the ScreenProbe.
#   seat PID EDGE           the window of the friend's seat: shown, 40 points in from the screen's
#                           left edge, along the bottom (bottom) or the top (top) of the screen
#   chat PID NAME SEAT      clicks the seat and prints the chat window named NAME that opens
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

chat() {
    local id X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$3")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 20)) click 1
    for _ in $(seq 50); do
        # Other small windows may carry the friend's name too; the chat window is 280 wide at least.
        # Without --all a window meeting either condition would do: the copy's speech bubble, say.
        for id in $(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            [ "$WIDTH" -ge 280 ] && { echo "$id"; return; }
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
# it: the window changes once the text lands there.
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
        sleep 0.5
        shot "$after"
        if [ "$(differ "$before" "$after" "$window")" != 0 ]; then
            echo "$up"
            break
        fi
    done
    rm -f "$before" "$after"
}
