#!/usr/bin/env bash
# The program started without options on a desktop keeps running as an accessory (its desktop
# windows, the pet and the rug, stay out of the taskbar and the pager) and ends cleanly on SIGTERM.
set -euo pipefail
program=$1
source "$(dirname "$0")/wait-for.sh"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"

"$program" >"$home/out.log" 2>&1 &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    cat "$home/out.log"; echo "the program ended on its own"; exit 1
fi

clients=$(xprop -root _NET_CLIENT_LIST 2>/dev/null || true)
for window in $(echo "$clients" | grep -o '0x[0-9a-f]*'); do
    [ "$(xprop -id "$window" _NET_WM_PID 2>/dev/null | grep -o '[0-9]*$')" = "$pid" ] || continue
    state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null || true)
    if ! grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" || ! grep -q _NET_WM_STATE_SKIP_PAGER <<<"$state"; then
        echo "the program shows a window in the taskbar: $window ($state)"; kill "$pid"; exit 1
    fi
done

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
cat "$home/out.log"
ended_well "$status" "$home/out.log" "after SIGTERM" || exit 1
echo "clean exit after SIGTERM"
