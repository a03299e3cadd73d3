#!/usr/bin/env bash
# With a system tray on the desktop, a fresh user's program docks its status item there, and a
# click on the item opens the status-bar menu.
set -euo pipefail
source "$(dirname "$0")/../wait-for.sh"
walk_home "$@"

start_tray "$home"

"$program" >"$home/out.log" 2>"$home/err.log" &
pid=$!
pids+=($pid)

# The docked item is our window inside the tray's panel; a sanitizer build takes a while to start.
icon=""
for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || { cat "$home/out.log" "$home/err.log"; echo "the program ended on its own"; exit 1; }
    icon=$(docked | sed -n 1p)
    [ -n "$icon" ] && break
    sleep 0.1
done
grep -q '시스템 트레이' "$home/err.log" && { cat "$home/err.log"; echo "the program found no tray"; exit 1; }
[ -n "$icon" ] || { xwininfo -tree -id "$tray_panel"; echo "nothing of ours is docked in the tray"; exit 1; }
echo "docked after $SECONDS s"
eval "$(xdotool getwindowgeometry --shell "$icon")"
echo "status item docked at $X,$Y (${WIDTH}x$HEIGHT)"

popups() {  # our windows shown straight on the root but the pet's: a menu (the pet's are tool windows)
    for w in $(xwininfo -root -children | awk '/^ +0x/ && /"Kettlemoor"\)/ {print $1}'); do
        xwininfo -id "$w" | grep 'Map State: IsViewable' >/dev/null &&
            ! xprop -id "$w" _NET_WM_WINDOW_TYPE | grep '_NET_WM_WINDOW_TYPE_UTILITY' >/dev/null && echo "$w"
    done
    true
}
[ -z "$(popups)" ] || { echo "a menu was open before the click"; exit 1; }
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
menu=""
for _ in $(seq 100); do menu=$(popups | sed -n 1p) && [ -n "$menu" ] && break; sleep 0.1; done
[ -n "$menu" ] || { cat "$home/err.log"; echo "the click on the status item opened no menu"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$menu")"
echo "status-bar menu open: ${WIDTH}x$HEIGHT"
# Character, size, sounds, rest and recall, the rug, launch at login and the version: many rows.
[ "$HEIGHT" -ge 150 ] || { echo "the menu is too short to hold its rows"; exit 1; }
xdotool key Escape
stop_cleanly "$home/err.log" || exit 1
echo "the status item is docked and opens its menu"
