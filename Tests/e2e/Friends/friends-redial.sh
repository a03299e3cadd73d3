#!/usr/bin/env bash
# Two friends on two machines of one network, started already paired (stored-pair.sh); Anna's
# install id sorts first, so her copy is the one that dials. Her host loses its route to the
# network: the link dies, and her dials to Bram's address, which her host still knows from the
# network's adverts, fail at once and back off (3, 6, 12, 24 s apart). Once the route is back her
# copy hears of it from the kernel and dials at once: the two are linked again within seconds,
# not when the back-off runs out.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
source "$here/friend-windows.sh"
source "$here/stored-pair.sh"
[[ "$annaID" < "$bramID" ]] || fail "Anna's install id does not sort first: her copy would not be the one that dials"

pair_start '{}' '{}'
wire=$(wire_of "$BW_HOST_A_NETNS")
route=$(ip -n "$BW_HOST_A_NETNS" route show dev "$wire" proto kernel scope link)
[ -n "$route" ] || fail "Anna's host has no route onto the wire"
# shellcheck disable=SC2086
ip -n "$BW_HOST_A_NETNS" route del $route dev "$wire"
for _ in $(seq 600); do pair_linked || break; sleep 0.1; done
pair_linked && fail "the link outlived Anna's route by a minute"
echo "the link died with Anna's route"
# Her dials fail for half a minute: the next one waits 12 or 24 s by then.
sleep 30
# shellcheck disable=SC2086
ip -n "$BW_HOST_A_NETNS" route add $route dev "$wire"
back=$SECONDS
for _ in $(seq 600); do pair_linked && break; sleep 0.1; done
pair_linked || fail "the two were not linked again in the minute after Anna's route came back"
took=$((SECONDS - back))
[ "$took" -le 8 ] || fail "the two were linked again only $took s after Anna's route came back: her copy waited out its back-off"
echo "the two were linked again $took s after Anna's route came back"
