#!/usr/bin/env bash
# Remote help between two friends on two machines of one network, on one desktop, started already
# paired (stored-pair.sh). Bram lets friends ask for remote help and a stand-in VNC server listens
# on his display's port. Anna presses "원격 지원 요청" in Bram's chat window; Bram's copy asks him;
# he accepts; his copy finds the VNC port open and answers; Anna's copy opens Bram's vnc address
# with the desktop's handler (a stand-in xdg-open that writes down what it is given).
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
source "$here/friend-windows.sh"
source "$here/stored-pair.sh"

# The stand-in VNC server on Bram's host, and the desktop's vnc handler for Anna's copy.
vnc_stand_in "$BW_HOST_B_NETNS"
xdg_open_stand_in

pair_start '{}' '{"social.remoteHelp": true}'
open_chat
# Above the message field: the remote-help button, then the row of game invitations.
rows=$(button_rows)
button=$(echo "$rows" | tail -n 2 | sed -n 1p)
[ "$(echo "$rows" | wc -l)" -ge 2 ] || fail "Anna's chat window shows no remote-help button: $rows"
read -r top bottom <<<"$button"
echo "the remote-help button lies at rows $top-$bottom"

before=$(xdotool search --onlyvisible --pid "$bram" 2>/dev/null | sort)
eval "$(xdotool getwindowgeometry --shell "$annaChat")"
xdotool mousemove $((X + 40)) $(((top + bottom) / 2)) click 1

# Bram's copy asks him in a window of its own.
card=""
for _ in $(seq 100); do
    card=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --pid "$bram" 2>/dev/null | sort) | sed -n 1p)
    [ -n "$card" ] && break
    sleep 0.1
done
[ -n "$card" ] || fail "pressing 원격 지원 요청 showed Bram no consent card"
echo "Bram's copy asks him in a card"
[ ! -s "$work/opened" ] || fail "Anna's copy opened a viewer before Bram answered"

# Return would refuse; the accepting button comes before it.
xdotool windowactivate --sync "$card" 2>/dev/null || true
for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$card" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$card" ] || fail "the consent card did not take the keyboard"
xdotool key shift+Tab space
for _ in $(seq 100); do
    [ -s "$work/opened" ] && break
    sleep 0.1
done
[ -s "$work/vnc" ] || fail "Bram's copy never looked for a VNC server on its display's port"
[ -s "$work/opened" ] || fail "Bram accepted, but Anna's copy opened no viewer"
opened=$(cat "$work/opened")
[ "$opened" = "vnc://$BW_HOST_B_ADDRESS" ] || fail "Anna's copy opened $opened, not Bram's address"
echo "Bram accepted; his copy found the VNC port open and Anna's copy opened $opened"
