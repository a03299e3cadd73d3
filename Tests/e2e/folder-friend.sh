#!/usr/bin/env bash
# A user with the folder friends switched on ("folderFriends" stored with "on" true) has a file
# manager's window open: another program's window whose class is Thunar's. A friend's strip
# stands on the window's top edge, stays there shown and drawn while nothing moves, moves with
# the window when it is moved, and goes when the window closes.
set -euo pipefail
program=$1
window_probe=$2
probe=$3
source "$(dirname "$0")/wait-for.sh"
source "$(dirname "$0")/stays-drawn.sh"
own_home
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
python3 - "$(suite_folder e2e.folder)/e2e.folder.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"folderFriends": b'{"on": true}'}, f, fmt=plistlib.FMT_BINARY)
PY
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

# The file manager's window, once the window manager has taken the screen.
window_manager_up || exit 1
"$window_probe" 300 400 600 200 >"$home/window.log" 2>&1 &
probe_pid=$!
pids+=("$probe_pid")
wait_for "$home/window.log" '^shown ' || { echo "the probe window did not show"; exit 1; }
window=$(awk '$1 == "shown" {print $2}' "$home/window.log")
xdotool set_window --classname thunar --class Thunar "$window"
xprop -id "$window" WM_CLASS | grep '"Thunar"' >/dev/null || { echo "the probe window did not take Thunar's class"; exit 1; }

# frame: the probe's frame with the window manager's decorations, "left top width".
frame() {
    local extents info X Y WIDTH
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep '=' | sed 's/.*= *//; s/,//g')
    [ -n "$extents" ] || return 1
    read -r l r t _ <<<"$extents"
    info=$(xwininfo -id "$window")
    X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info") Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    WIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
    echo "$((X - l)) $((Y - t)) $((WIDTH + l + r))"
}
# strip LEFT TOP WIDTH: the program's shown window as wide as the frame and at its left, whose
# bottom lies a few points below the frame's top: the folder friend's strip.
strip() {
    local id X Y WIDTH HEIGHT SCREEN WINDOW
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$X" -eq "$1" ] && [ "$WIDTH" -eq "$3" ] || continue
        [ $((Y + HEIGHT)) -ge "$2" ] && [ $((Y + HEIGHT)) -le $(($2 + 8)) ] && { echo "$id"; return; }
    done
}
wait_strip() {
    local found=""
    for _ in $(seq 50); do found=$(strip "$@") && [ -n "$found" ] && break; sleep 0.1; done
    echo "$found"
}
at=""
for _ in $(seq 50); do at=$(frame) && break; sleep 0.1; done
[ -n "$at" ] || fail "the window manager did not frame the probe window"
read -r left top width <<<"$at"
echo "the file manager's window spans x $left to $((left + width)), its top edge at y $top"
"$probe" shot "$home/bare.png"

"$program" --qa-defaults e2e.folder >"$home/out.log" 2>"$log" &
pid=$!
pids+=("$pid")
shown=$(wait_strip "$left" "$top" "$width")
[ -n "$shown" ] || { xwininfo -root -tree | grep -i kettlemoor; fail "no folder friend stands on the window's top edge"; }
echo "a folder friend stands on the window's top edge"
drawn=$(stays_drawn "$probe" "$home/bare.png" "$shown" "$home") || fail "the folder friend on the window's top edge blinks: $drawn"
echo "the folder friend stays shown and drawn on the window's top edge: $drawn"

move_window "$window" 500 300
read -r left top width <<<"$(frame)"
moved=$(wait_strip "$left" "$top" "$width")
[ -n "$moved" ] || fail "the folder friend did not follow the window to x $left, y $top"
[ "$moved" = "$shown" ] || fail "a new strip came instead of the friend following"
echo "the folder friend moved with the window to x $left, y $top"

kill "$probe_pid"
wait "$probe_pid" 2>/dev/null || true
gone=""
for _ in $(seq 30); do
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -x "$shown" >/dev/null || { gone=yes; break; }
    sleep 0.1
done
[ -n "$gone" ] || fail "the folder friend stayed after the window closed"
echo "the folder friend left when the window closed"
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
stop_cleanly "$log" || fail "the program did not end in order"
