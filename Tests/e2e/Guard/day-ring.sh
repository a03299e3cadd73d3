#!/usr/bin/env bash
# With the day record and its ring switched on in the stored settings, the program docks the day
# ring in the system tray beside its status item from launch, and a click on the ring opens the
# day window ("하루 기록").
set -euo pipefail
. "$(dirname "$0")/../wait-for.sh"
program=$1
home=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME/Kettlemoor"
python3 - "$(suite_folder e2e.day)/e2e.day.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"day.on": True, "day.ring": True}, f, fmt=plistlib.FMT_BINARY)
PY

start_tray "$home"
"$program" --qa-defaults e2e.day >"$home/out.log" 2>"$home/err.log" &
pid=$!
pids+=("$pid")
items=""
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || { cat "$home/err.log"; echo "the program ended on its own"; exit 1; }
    items=$(docked)
    [ "$(wc -l <<<"$items")" -ge 2 ] && break
    sleep 0.1
done
[ "$(wc -l <<<"$items")" -eq 2 ] || { xwininfo -tree -id "$tray_panel"; echo "the tray holds no day ring beside the status item"; exit 1; }
echo "two items docked: the status item and the day ring"

day_window() { xdotool search --onlyvisible --name '^하루 기록$' 2>/dev/null | sed -n 1p || true; }
# menu_open: our windows shown straight on the root but the pet's: the status item's menu.
menu_open() {
    local w
    for w in $(xwininfo -root -children | awk '/^ +0x/ && /"Kettlemoor"\)/ {print $1}'); do
        xwininfo -id "$w" | grep 'Map State: IsViewable' >/dev/null &&
            ! xprop -id "$w" _NET_WM_WINDOW_TYPE | grep '_NET_WM_WINDOW_TYPE_UTILITY' >/dev/null && return 0
    done
    return 1
}
# The status item opens its menu and the ring the day window: each item is clicked until one of the
# two shows (20 s at most); a menu is closed, and gone, before the next item is clicked.
for item in $items; do
    eval "$(xdotool getwindowgeometry --shell "$item")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    for _ in $(seq 200); do [ -n "$(day_window)" ] || menu_open && break; sleep 0.1; done
    [ -n "$(day_window)" ] && break
    menu_open || { cat "$home/err.log"; echo "the click on the docked item $item opened neither a menu nor the day window"; exit 1; }
    xdotool key Escape
    for _ in $(seq 100); do menu_open || break; sleep 0.1; done
    ! menu_open || { echo "Esc did not close the status item's menu"; exit 1; }
done
[ -n "$(day_window)" ] || { cat "$home/err.log"; echo "no click on a docked item opened the day window"; exit 1; }
stop_cleanly "$home/err.log" || exit 1
echo "the day ring is docked from launch and opens the day window"
