#!/usr/bin/env bash
# The tray icon's picture follows the processor load: while the kernel's counters say the processor
# is idle the picture carries "0%", at half load "50%" and fully busy "100%", and the icon looks
# different each time. The counters are the walk's own: a file laid over /proc/stat in a mount
# namespace of the program's own, counting up five times a second as the phase asks.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
walk_home "$@"
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null; then
    echo "skipped: laying counters over /proc/stat needs root and unshare"
    exit 77
fi

last_badge() { awk '$2 == "tray" && $3 == "picture" {badge = $6} END {print badge}' "$log"; }

# The counters: each fifth of a second one core spends its 20 ticks busy and idle in the share the
# phase file names (busy ticks out of 20).
stat="$home/stat" phase="$home/phase"
echo 0 >"$phase"
count() {
    local user=0 idle=0 busy
    while :; do
        busy=$(cat "$phase")
        user=$((user + busy)) idle=$((idle + 20 - busy))
        # Written in place: the file laid over /proc/stat is this very one.
        printf 'cpu  %d 0 0 %d 0 0 0 0 0 0\ncpu0 %d 0 0 %d 0 0 0 0 0 0\n' "$user" "$idle" "$user" "$idle" >"$stat"
        sleep 0.2
    done
}
count &
pids+=($!)
for _ in $(seq 20); do [ -s "$stat" ] && break; sleep 0.1; done

start_tray "$home"
# shellcheck disable=SC2016
unshare --mount --propagation private sh -c 'mount --bind "$1" /proc/stat && exec "$2" --qa-defaults e2e.trayload' \
    sh "$stat" "$program" >"$home/out.log" 2>"$log" &
pid=$!
pids+=($pid)

icon=$(docked_icon "$pid") || fail "no tray icon"
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove 600 600
before=""
for load in 0 10 20; do
    percent=$((load * 5))
    echo "$load" >"$phase"
    for _ in $(seq 100); do [ "$(last_badge)" = "$percent%" ] && break; sleep 0.1; done
    [ "$(last_badge)" = "$percent%" ] || fail "at $percent% load the tray picture carries \"$(last_badge)\""
    # The icon is shot once it is drawn with the new badge: it looks other than at the load before
    # (half a second at most), or, the first time, holds still.
    if [ -n "$before" ]; then
        for _ in $(seq 5); do
            "$probe" shot "$home/$percent.png"
            [ "$("$probe" differ "$home/$before.png" "$home/$percent.png" "$X" "$Y" "$WIDTH" "$HEIGHT")" -gt 0 ] && break
            sleep 0.1
        done
    else
        settled_shot "$home/$percent.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
    fi
    if [ -n "$before" ]; then
        changed=$("$probe" differ "$home/$before.png" "$home/$percent.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
        [ "$changed" -gt 0 ] || fail "the tray icon looks the same at $before% and $percent% load"
        echo "at $percent% load the tray picture carries \"$percent%\"; $changed of its pixels differ from $before%"
    else
        echo "at $percent% load the tray picture carries \"$percent%\""
    fi
    before=$percent
done
stop_cleanly "$log"
