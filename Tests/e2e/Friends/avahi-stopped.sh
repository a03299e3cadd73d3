#!/usr/bin/env bash
# A hung zeroconf daemon holds neither the start nor the end. Two friends start already paired
# (stored-pair.sh) and Bram's copy is ended. With his host's avahi-daemon stopped (SIGSTOP) it is
# started again, its cursor friend on (the seats show only once linked): its first window must show
# within 3 s. The daemon is let go: the two link again,
# so the late start advertises and browses. With the daemon stopped once more, 3 s later the copy
# is ended by $E2E_END: "term" (SIGTERM), "ctrlq" (Ctrl+Q) or "display" (the X server gone); it must
# be gone within 5 s with status 0.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
two_hosts_walk "$@"
source "$here/friend-windows.sh"
end=${E2E_END:-term}
source "$here/stored-pair.sh"
daemon=""
# A daemon left stopped is let go first; the copies' clean-up then reads the walk's status.
trap 'walked=$?; [ -z "$daemon" ] || kill -CONT "$daemon" 2>/dev/null; (exit "$walked"); two_copies_cleanup' EXIT

pair_start '{}' '{}'
end_copy bram
daemon=$(cat "$BW_HOST_B_DAEMON_PID")
kill -STOP "$daemon"

# The start: Bram's copy again, his daemon not answering.
began=$(date +%s%N)
pair_copy bram "$BW_HOST_B_NETNS" "$BW_HOST_B_BUS" Bram top "$annaID" Anna \
    "{\"social.installID\": \"$bramID\", \"cursorBuddy\": true}" "$bramSuite" "" "${bramEnv[@]}"
bram=$(cat "$work/bram/pid")
shown=""
for _ in $(seq 100); do
    shown=$(xdotool search --onlyvisible --pid "$bram" 2>/dev/null | sed -n 1p || true)
    [ -n "$shown" ] && break
    kill -0 "$bram" 2>/dev/null || fail "Bram's copy ended on its own"
    sleep 0.1
done
took=$((($(date +%s%N) - began) / 1000000))
[ -n "$shown" ] || fail "Bram's copy showed no window within 10 s with the daemon stopped"
[ "$took" -le 3000 ] || fail "Bram's first window came after $took ms with the daemon stopped"
echo "Bram's first window showed after $took ms with his avahi-daemon stopped"

# The daemon answers again: the late start advertises and browses, and the friends link.
sleep 3
kill -CONT "$daemon"
for _ in $(seq 600); do
    pair_linked && break
    sleep 0.1
done
pair_linked || fail "the friends did not link again once Bram's daemon answered"
echo "the friends linked again once Bram's daemon answered"

# The end, 3 s after the daemon stopped again.
kill -STOP "$daemon"
sleep 3
case $end in
    term) kill -TERM "$bram" ;;
    ctrlq)
        xdotool windowactivate --sync "$shown" 2>/dev/null || true
        xdotool key --window "$shown" ctrl+q
        ;;
    display) kill "$E2E_XSERVER_PID" ;;
    *) fail "no such end: $end" ;;
esac
began=$(date +%s%N)
for _ in $(seq 50); do kill -0 "$bram" 2>/dev/null || break; sleep 0.1; done
took=$((($(date +%s%N) - began) / 1000000))
kill -0 "$bram" 2>/dev/null && fail "Bram's copy still runs 5 s after the end ($end) began, its daemon stopped"
rm -f "$work/bram/pid"
status=0
wait "${copy_jobs[bram]}" || status=$?
why=$(ended_well "$status" "$work/bram.log" "($end)") || fail "$why"
echo "Bram's copy ended ($end) with status 0 after $took ms, its avahi-daemon stopped"
kill -CONT "$daemon"
daemon=""
