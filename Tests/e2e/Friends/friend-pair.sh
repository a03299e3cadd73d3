# Sourced by the walks where two friends on two machines of one network share one desktop and
# pair through the scripted test run (run inside tools/zeroconf-hosts.sh, after wait-for.sh and
# friend-windows.sh, with `here`, `root` and `program` set): each copy of the program runs in a
# network namespace of its own with its own system bus and avahi-daemon and its own home, session
# bus and keyring (tools/keyring-test.sh, Tests/e2e/Friends/friend-copy.sh). Anna sits on host A with her
# friend room along the bottom, Bram on host B along the top.
source "$here/two-copies.sh"

# copy NAME NETNS BUS NICKNAME EDGE SUITE ARGUMENTS...: a copy on host A or B whose settings are the
# suite SUITE ("Kettlemoor" is the user's own).
copy() {
    local name=$1 ns=$2 bus=$3 nickname=$4 edge=$5 suite=$6
    shift 6
    DBUS_SYSTEM_BUS_ADDRESS=$bus ip netns exec "$ns" "$root/tools/keyring-test.sh" "$here/friend-copy.sh" \
        "$DISPLAY" "$work/$name" "$suite" "$nickname" "$edge" "$program" "$@" >"$work/$name.log" 2>&1 &
    started_copy "$name"
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/$name/pid" ] && return 0; sleep 0.1; done
    fail "the copy $name did not start"
}

# pair_copies [ARGUMENTS...]: Anna hosts the scripted test run's pairing and Bram joins it (the
# code one shows reaches the other in a file; reading it off the nearby page would need text
# recognition), each with the ARGUMENTS after its own; returns once each copy reports its friend
# online, with their PIDs in anna and bram.
online() { grep '^QA online ' "$work/$1.log" | tail -n 1 | grep '"' >/dev/null; }
pair_copies() {
    copy anna "$BW_HOST_A_NETNS" "$BW_HOST_A_BUS" Anna bottom qa.e2e.anna --qa-defaults qa.e2e.anna --qa-host "$work/code" "$@"
    copy bram "$BW_HOST_B_NETNS" "$BW_HOST_B_BUS" Bram top qa.e2e.bram --qa-defaults qa.e2e.bram --qa-join "$work/code" "$@"
    anna=$(cat "$work/anna/pid") bram=$(cat "$work/bram/pid")
    for _ in $(seq 900); do
        online anna && online bram && break
        kill -0 "$anna" 2>/dev/null && kill -0 "$bram" 2>/dev/null || fail "a copy ended on its own"
        sleep 0.1
    done
    online anna && online bram || fail "the two copies did not pair"
    echo "paired: $(grep '^QA friends ' "$work/anna.log" | tail -n 1) / $(grep '^QA friends ' "$work/bram.log" | tail -n 1)"
}

# find_seats: the seat of each copy's friend, one of its windows, shown, 40 points in from the
# screen's left edge, lying along the bottom (Anna's) or the top (Bram's) of the 1280x800 screen;
# sets annaSeat (Bram's seat on Anna's screen) and bramSeat.
find_seats() {
    for _ in $(seq 200); do
        annaSeat=$(seat "$anna" bottom) bramSeat=$(seat "$bram" top)
        [ -n "$annaSeat" ] && [ -n "$bramSeat" ] && break
        sleep 0.1
    done
    [ -n "$annaSeat" ] || fail "Bram has no seat along the bottom of Anna's screen"
    [ -n "$bramSeat" ] || fail "Anna has no seat along the top of Bram's screen"
}

# seat_menu_pick NAME SEAT TITLE: right-clicks the seat on NAME's screen and picks the row TITLE
# of its menu (the test run logs each menu's rows).
seat_menu_pick() {
    local why X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$2")"
    why=$(menu_pick "$work/$1.log" $((X + WIDTH / 2)) $((Y + HEIGHT - 20)) "$3") || fail "$why"
}

# open_chats: a click on each friend's seat opens that friend's chat window (needs find_seats and
# $probe): Bram's first, which stays open to show the line, then Anna's, where the line is typed;
# sets bramChat and annaChat, and shoots the screen to $work/before2.png once Bram's window stands
# still: drawn in its new place (settled_shot), it stays the same for a second.
open_chats() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    bramChat=$(chat "$bram" Anna "$bramSeat")
    [ -n "$bramChat" ] || fail "a click on Anna's seat opened no chat window on Bram's screen"
    move_window "$bramChat" 700 200
    annaChat=$(chat "$anna" Bram "$annaSeat")
    [ -n "$annaChat" ] || fail "a click on Bram's seat opened no chat window on Anna's screen"
    move_window "$annaChat" 200 200
    eval "$(xdotool getwindowgeometry --shell "$bramChat")"
    settled_shot "$work/before1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
    sleep 1
    shot "$work/before2.png"
    [ "$(differ "$work/before1.png" "$work/before2.png" "$bramChat")" = 0 ] ||
        fail "Bram's chat window changes by itself"
}

# send_line: types "hello bram 42" into Anna's chat window and clicks its send button; the screen
# just before the click is in $work/typed.png.
send_line() {
    local typed X Y WIDTH HEIGHT SCREEN WINDOW
    typed=$(message_field "$annaChat")
    [ -n "$typed" ] || fail "found no message field in Anna's chat window"
    shot "$work/typed.png"
    eval "$(xdotool getwindowgeometry --shell "$annaChat")"
    xdotool mousemove $((X + WIDTH - 34)) $((Y + HEIGHT - typed)) click 1
}

# line_arrived: whether Bram's copy got the line (it logs each chat line that reaches it).
line_arrived() { grep -q '^QA chat in hello bram 42$' "$work/bram.log"; }

# line_shows SECONDS: waits up to SECONDS for Bram's chat window to change from $work/before2.png
# and sets changed to how many pixels did; fails saying which side lost the line when it never does (Anna's
# window changes once the send button took the line: the field empties and the line joins her
# conversation).
line_shows() {
    local deadline=$((SECONDS + $1))
    while :; do
        shot "$work/after.png"
        changed=$(differ "$work/before2.png" "$work/after.png" "$bramChat")
        [ "$changed" != 0 ] || [ $SECONDS -ge $deadline ] && break
        sleep 0.1
    done
    [ "$changed" != 0 ] || fail "the line typed in Anna's chat window never showed in Bram's (after the send click her own \
window changed in $(differ "$work/typed.png" "$work/after.png" "$annaChat") pixels; Bram's copy \
$(line_arrived && echo received || echo "never received") the line)"
}
