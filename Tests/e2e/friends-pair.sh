#!/usr/bin/env bash
# Two friends on two machines of one network, on one desktop: each copy of the program runs in a
# network namespace of its own with its own system bus and avahi-daemon (tools/zeroconf-hosts.sh)
# and its own home, session bus and keyring (tools/keyring-test.sh). A plain start with the
# friend link stored on brings it up (a copy with a friend stored listens for that friend). Then two copies pair through the
# scripted test run's pairing (the code one shows reaches the other in a file; reading it off the
# nearby page would need text recognition), then each seats the other on its screen edge (Anna's
# room along the bottom, Bram's along the top), a click on a seat opens that friend's chat
# window, and a line typed in Anna's chat window shows in Bram's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ "${1:-}" != --inside ]; then exec "$root/tools/zeroconf-hosts.sh" "$0" --inside "$@"; fi
shift
program=$1 probe=$2
if [ -z "${BW_HOST_A_NETNS:-}" ]; then echo "skipped: two network namespaces need root and ip netns"; exit 77; fi
source "$here/wait-for.sh"
source "$here/friend-windows.sh"

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
    local pid
    for name in solo anna bram; do
        [ -f "$work/$name/pid" ] && kill "$(cat "$work/$name/pid")" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "$1"
    for name in solo anna bram; do [ -f "$work/$name.log" ] && { echo "== $name"; tail -n 40 "$work/$name.log"; }; done
    exit 1
}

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
xdotool mousemove 640 400

# A plain start with "social.on" stored brings the friend link up: the copy listens for its friend.
# (With no friend and no pairing under way nobody could connect, so it would listen for nothing.)
BW_STORED_FRIEND=5E2C1B7A-0D4F-4C3B-9A8E-1F2D3C4B5A69 \
    copy solo "$BW_HOST_A_NETNS" "$BW_HOST_A_BUS" Solo bottom Kettlemoor
solo=$(cat "$work/solo/pid")
for _ in $(seq 200); do
    ip netns exec "$BW_HOST_A_NETNS" ss -Hltnp 2>/dev/null | grep -q "pid=$solo," && break
    sleep 0.1
done
ip netns exec "$BW_HOST_A_NETNS" ss -Hltnp | grep -q "pid=$solo," || fail "a start with the friend link stored on does not bring it up"
echo "a plain start with the friend link stored on listens for friends"
kill "$solo"
for _ in $(seq 50); do kill -0 "$solo" 2>/dev/null || break; sleep 0.1; done
rm -f "$work/solo/pid"

copy anna "$BW_HOST_A_NETNS" "$BW_HOST_A_BUS" Anna bottom qa.e2e.anna --qa-defaults qa.e2e.anna --qa-host "$work/code" --qa-pair-only
copy bram "$BW_HOST_B_NETNS" "$BW_HOST_B_BUS" Bram top qa.e2e.bram --qa-defaults qa.e2e.bram --qa-join "$work/code" --qa-pair-only
anna=$(cat "$work/anna/pid") bram=$(cat "$work/bram/pid")

# Paired once each copy reports its friend online.
online() { grep '^QA online ' "$work/$1.log" | tail -n 1 | grep -q '"'; }
for _ in $(seq 900); do
    online anna && online bram && break
    kill -0 "$anna" 2>/dev/null && kill -0 "$bram" 2>/dev/null || fail "a copy ended on its own"
    sleep 0.1
done
online anna && online bram || fail "the two copies did not pair"
echo "paired: $(grep '^QA friends ' "$work/anna.log" | tail -n 1) / $(grep '^QA friends ' "$work/bram.log" | tail -n 1)"

for _ in $(seq 200); do
    annaSeat=$(seat "$anna" bottom) bramSeat=$(seat "$bram" top)
    [ -n "$annaSeat" ] && [ -n "$bramSeat" ] && break
    sleep 0.1
done
[ -n "$annaSeat" ] || fail "Bram has no seat along the bottom of Anna's screen"
[ -n "$bramSeat" ] || fail "Anna has no seat along the top of Bram's screen"
# A seat shows its character: its patch of the desktop holds many colours.
for id in "$annaSeat" "$bramSeat"; do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    "$probe" shot "$work/seat.png"
    colours=$("$probe" colours "$work/seat.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
    echo "a seat at $X,$Y (${WIDTH}x$HEIGHT) in $colours colours"
    [ "$colours" -ge 5 ] || fail "the seat at $X,$Y draws no character"
done

# A click on a seat opens that friend's chat window: Bram's first, which stays open to show the
# line, then Anna's, where the line is typed.
bramChat=$(chat "$bram" Anna "$bramSeat")
[ -n "$bramChat" ] || fail "a click on Anna's seat opened no chat window on Bram's screen"
xdotool windowmove "$bramChat" 700 200
annaChat=$(chat "$anna" Bram "$annaSeat")
[ -n "$annaChat" ] || fail "a click on Bram's seat opened no chat window on Anna's screen"
xdotool windowmove "$annaChat" 200 200
sleep 1

shot "$work/before1.png"
sleep 1
shot "$work/before2.png"
[ "$(differ "$work/before1.png" "$work/before2.png" "$bramChat")" = 0 ] ||
    fail "Bram's chat window changes by itself"

typed=$(message_field "$annaChat")
[ -n "$typed" ] || fail "found no message field in Anna's chat window"
eval "$(xdotool getwindowgeometry --shell "$annaChat")"
xdotool mousemove $((X + WIDTH - 34)) $((Y + HEIGHT - typed)) click 1

for _ in $(seq 100); do
    shot "$work/after.png"
    changed=$(differ "$work/before2.png" "$work/after.png" "$bramChat")
    [ "$changed" != 0 ] && break
    sleep 0.1
done
[ "$changed" != 0 ] || fail "the line typed in Anna's chat window never showed in Bram's"
echo "paired; each seats the other on its edge; a line typed by Anna shows in Bram's chat window ($changed pixels)"
