#!/usr/bin/env bash
# The program started without options on a desktop keeps running as an accessory (no window in
# the window manager's client list, no taskbar entry) and ends cleanly on SIGTERM.
set -euo pipefail
program=$1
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
    if [ "$(xprop -id "$window" _NET_WM_PID 2>/dev/null | grep -o '[0-9]*$')" = "$pid" ]; then
        echo "the program shows a managed window: $window"; kill "$pid"; exit 1
    fi
done

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
cat "$home/out.log"
[ "$status" -eq 0 ] || { echo "exit status after SIGTERM: $status"; exit 1; }
echo "clean exit after SIGTERM"
