#!/usr/bin/env bash
# Two friends on two machines of one network, on one desktop: each copy of the program runs in a
# network namespace of its own with its own system bus and avahi-daemon (tools/zeroconf-hosts.sh)
# and its own home, session bus and keyring (tools/keyring-test.sh). A plain start with the
# friend link stored on brings it up (a copy with a friend stored listens for that friend). Then two copies pair through the
# scripted test run's pairing (the code one shows reaches the other in a file; reading it off the
# nearby page would need text recognition), then each seats the other on its screen edge (Anna's
# room along the bottom, Bram's along the top), a click on a seat opens that friend's chat
# window, and a line typed in Anna's chat window shows in Bram's. Then, with the throwing game
# that the test run turns on, Anna throws at Bram five times from his seat's menu: the hits reach
# his copy, and the fifth knocks his character out, which her copy is told. Last, each copy ends
# in order on a SIGTERM.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
source "$here/friend-windows.sh"
source "$here/friend-pair.sh"
xdotool mousemove 640 400

# A plain start with "social.on" stored brings the friend link up: the copy listens for its friend.
# (With no friend and no pairing under way nobody could connect, so it would listen for nothing.)
BW_STORED_FRIEND=5E2C1B7A-0D4F-4C3B-9A8E-1F2D3C4B5A69 \
    copy solo "$BW_HOST_A_NETNS" "$BW_HOST_A_BUS" Solo bottom Kettlemoor
solo=$(cat "$work/solo/pid")
for _ in $(seq 200); do
    ip netns exec "$BW_HOST_A_NETNS" ss -Hltnp 2>/dev/null | grep "pid=$solo," >/dev/null && break
    sleep 0.1
done
ip netns exec "$BW_HOST_A_NETNS" ss -Hltnp | grep "pid=$solo," >/dev/null || fail "a start with the friend link stored on does not bring it up"
echo "a plain start with the friend link stored on listens for friends"
end_copy solo

pair_copies --qa-pair-only
find_seats
# A seat shows its character: its patch of the desktop holds many colours.
for id in "$annaSeat" "$bramSeat"; do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    "$probe" shot "$work/seat.png"
    colours=$("$probe" colours "$work/seat.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
    echo "a seat at $X,$Y (${WIDTH}x$HEIGHT) in $colours colours"
    [ "$colours" -ge 5 ] || fail "the seat at $X,$Y draws no character"
done

open_chats
send_line
line_shows 30
echo "a line typed by Anna shows in Bram's chat window ($changed pixels)"

# The seat's menu throws the chosen throwable, the first one unless another is chosen; five hits
# within 10 s knock the character out for 6 s.
for _ in 1 2 3 4 5; do
    seat_menu_pick anna "$annaSeat" "🎯 종이 뭉치"
    sleep 0.3
done
hits() { grep -c '^QA hit in 1$' "$work/bram.log" || true; }
for _ in $(seq 100); do [ "$(hits)" -ge 5 ] && break; sleep 0.1; done
[ "$(hits)" -ge 5 ] || fail "five throws from the seat's menu brought Bram $(hits) hits"
wait_for "$work/anna.log" '^QA ko in 6$' || fail "five hits did not knock Bram's character out"
echo "five throws from the seat's menu hit Bram, and his knocked-out character was told to Anna"

# A paired copy ends in order on a SIGTERM: its discovery and links go while Qt still runs them.
end_copy anna
end_copy bram
echo "both paired copies ended in order on a SIGTERM"
