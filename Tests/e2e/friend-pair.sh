# Sourced by the walks where two friends on two machines of one network share one desktop and
# pair through the scripted test run (run inside tools/zeroconf-hosts.sh, after wait-for.sh and
# friend-windows.sh, with `here`, `root` and `program` set): each copy of the program runs in a
# network namespace of its own with its own system bus and avahi-daemon and its own home, session
# bus and keyring (tools/keyring-test.sh, Tests/e2e/friend-copy.sh). Anna sits on host A with her
# friend room along the bottom, Bram on host B along the top.
source "$here/two-copies.sh"

# copy NAME NETNS BUS NICKNAME EDGE SUITE ARGUMENTS...: a copy on host A or B whose settings are the
# suite SUITE ("Kettlemoor" is the user's own).
copy() {
    local name=$1 ns=$2 bus=$3 nickname=$4 edge=$5 suite=$6
    shift 6
    DBUS_SYSTEM_BUS_ADDRESS=$bus ip netns exec "$ns" "$root/tools/keyring-test.sh" "$here/friend-copy.sh" \
        "$DISPLAY" "$work/$name" "$suite" "$nickname" "$edge" "$program" "$@" >"$work/$name.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/$name/pid" ] && return 0; sleep 0.1; done
    fail "the copy $name did not start"
}

# pair_copies [ARGUMENTS...]: Anna hosts the scripted test run's pairing and Bram joins it (the
# code one shows reaches the other in a file; reading it off the nearby page would need text
# recognition), each with the ARGUMENTS after its own; returns once each copy reports its friend
# online, with their PIDs in anna and bram.
online() { grep '^QA online ' "$work/$1.log" | tail -n 1 | grep -q '"'; }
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
