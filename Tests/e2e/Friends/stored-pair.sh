# Two copies of the program for the two-copy walks that start already paired: Anna on host A and
# Bram on host B of tools/zeroconf-hosts.sh, each with the other stored as its friend (the same key
# in both keyrings) and its own home, session bus and keyring (tools/keyring-test.sh). Sourced
# after wait-for.sh and friend-windows.sh, with $root, $here, $program and $probe set.
#   pair_start ANNA-SETTINGS BRAM-SETTINGS   starts both (extra settings as JSON objects, the
#                            install ids added), waits until they are linked and sets $anna and
#                            $bram; the environment of the call reaches both copies, and the arrays
#                            annaEnv and bramEnv (NAME=VALUE words) reach one each, as do the
#                            program arguments in annaArgs and bramArgs; a copy's settings are the
#                            user's own unless annaSuite or bramSuite names a test run's suite
#   open_chat                opens Bram's chat window on Anna's screen from his seat: $annaChat
#   button_rows              the bands of the chat window's controls above its message field, top
#                            to bottom ("top bottom" in screen pixels)

annaID=6A1F0C2E-3B4D-4E5F-8A9B-0C1D2E3F4A5B bramID=7B2E1D3F-4C5E-4F60-9BAC-1D2E3F405B6C
source "$here/two-copies.sh"

annaEnv=() bramEnv=() annaArgs=() bramArgs=() annaSuite=Kettlemoor bramSuite=Kettlemoor
# pair_copy NAME NETNS BUS NICKNAME EDGE FRIEND FRIEND'S-NAME SETTINGS SUITE ARGUMENTS [NAME=VALUE...]
# (ARGUMENTS: the program's, as one word)
pair_copy() {
    local name=$1 ns=$2 bus=$3 nickname=$4 edge=$5 friend=$6 friendName=$7 settings=$8 suite=$9 arguments=${10}
    shift 10
    # shellcheck disable=SC2086
    env "$@" "BW_STORED_FRIEND=$friend" "BW_STORED_FRIEND_NAME=$friendName" "BW_COPY_SETTINGS=$settings" \
        "DBUS_SYSTEM_BUS_ADDRESS=$bus" ip netns exec "$ns" "$root/tools/keyring-test.sh" "$here/friend-copy.sh" \
        "$DISPLAY" "$work/$name" "$suite" "$nickname" "$edge" "$program" $arguments >"$work/$name.log" 2>&1 &
    started_copy "$name"
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/$name/pid" ] && return 0; sleep 0.1; done
    fail "the copy $name did not start"
}

pair_start() {
    local annaSettings bramSettings
    annaSettings=$(python3 -c 'import json, sys; s = json.loads(sys.argv[1]); s["social.installID"] = sys.argv[2]; print(json.dumps(s))' \
        "$1" "$annaID")
    bramSettings=$(python3 -c 'import json, sys; s = json.loads(sys.argv[1]); s["social.installID"] = sys.argv[2]; print(json.dumps(s))' \
        "$2" "$bramID")
    xdotool mousemove 640 400
    pair_copy anna "$BW_HOST_A_NETNS" "$BW_HOST_A_BUS" Anna bottom "$bramID" Bram "$annaSettings" "$annaSuite" \
        "${annaArgs[*]}" "${annaEnv[@]}"
    pair_copy bram "$BW_HOST_B_NETNS" "$BW_HOST_B_BUS" Bram top "$annaID" Anna "$bramSettings" "$bramSuite" \
        "${bramArgs[*]}" "${bramEnv[@]}"
    anna=$(cat "$work/anna/pid") bram=$(cat "$work/bram/pid")
    for _ in $(seq 600); do
        pair_linked && break
        kill -0 "$anna" 2>/dev/null && kill -0 "$bram" 2>/dev/null || fail "a copy ended on its own"
        sleep 0.1
    done
    pair_linked || fail "the two stored friends never linked"
    echo "the two stored friends are linked"
}

# A connection between the two hosts is up.
pair_linked() { ip netns exec "$BW_HOST_A_NETNS" ss -Htnp state established 2>/dev/null | grep "pid=$anna," >/dev/null; }

open_chat() {
    local annaSeat
    for _ in $(seq 200); do
        annaSeat=$(seat "$anna" bottom)
        [ -n "$annaSeat" ] && break
        sleep 0.1
    done
    [ -n "$annaSeat" ] || fail "Bram has no seat along the bottom of Anna's screen"
    seat_drawn "$annaSeat" "$work/seat.png"
    annaChat=$(chat "$anna" Bram "$annaSeat")
    [ -n "$annaChat" ] || fail "a click on Bram's seat opened no chat window on Anna's screen"
    move_window "$annaChat" 200 200
}

button_rows() {
    local typed X Y WIDTH HEIGHT SCREEN WINDOW
    typed=$(message_field "$annaChat" "x")
    [ -n "$typed" ] || fail "found no message field in Anna's chat window"
    eval "$(xdotool getwindowgeometry --shell "$annaChat")"
    shot "$work/chat.png"
    "$probe" rows "$work/chat.png" $((X + 12)) "$Y" 120 "$HEIGHT" |
        awk -v top=$((Y + 40)) -v field=$((Y + HEIGHT - typed)) '$1 > top && $2 < field - 4'
}
