#!/usr/bin/env bash
# Two friends on two machines of one network, on one desktop, as in friends-pair.sh: the copies pair,
# each seats the other on its screen edge and their chat windows open. Then Bram's host drops off
# the network, and a line typed in Anna's chat window waits on her side: it does not reach Bram
# while he is away. After 40 s, long enough for each side to find its end of the link dead (the
# one that did not send, by its keepalive), Bram's host comes back, and the line reaches his copy
# and shows in his chat window once the link is back.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
source "$here/friend-windows.sh"
source "$here/friend-pair.sh"
xdotool mousemove 640 400

pair_copies --qa-pair-only
find_seats
open_chats

cut_network "$BW_HOST_B_NETNS"
send_line
# Her copy still holds the link, so the send button takes the line: the field empties and the
# line joins her conversation, marked as not delivered (a second at most).
for _ in $(seq 10); do
    shot "$work/sent.png"
    [ "$(differ "$work/typed.png" "$work/sent.png" "$annaChat")" != 0 ] && break
    sleep 0.1
done
[ "$(differ "$work/typed.png" "$work/sent.png" "$annaChat")" != 0 ] ||
    fail "Anna's send button did not take the line with the link cut"
for _ in $(seq 40); do
    line_arrived && fail "the line reached Bram while his host was off the network"
    sleep 1
done
echo "a line typed while Bram's host was off the network did not reach him"

# His chat window shows Anna away meanwhile, so it is compared with its first look only once the
# line has reached his copy, with the link back.
restore_network "$BW_HOST_B_NETNS"
back=$SECONDS
for _ in $(seq 900); do line_arrived && break; sleep 0.1; done
line_arrived || fail "the line never reached Bram's copy in the 90 s after his host came back"
arrived=$((SECONDS - back))
line_shows 10
echo "the line reached Bram's copy $arrived s after his host came back and shows in his chat window ($changed pixels)"
