#!/usr/bin/env bash
# A fresh user starts play mode from the character's menu (데스크톱 친구 > 놀이 > 놀이 모드 시작)
# while another program's window has the keyboard. The arrow keys walk the character and two
# presses of ↑ jump it onto that window's top edge, where it lands; Esc ends play mode and the
# window has the keyboard again.
set -euo pipefail
program=$1
probe=$2
window_probe=$3
source "$(dirname "$0")/wait-for.sh"
home=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home" LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"

fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

# The other program's window, low on the right: its top lies two jumps above the screen's bottom.
# A window mapped while the window manager is still starting up stays unmanaged: give it a moment.
sleep 2
"$window_probe" 520 640 600 140 >"$home/window.log" 2>&1 &
pids+=($!)
wait_for "$home/window.log" '^shown ' || { echo "the probe window did not show"; exit 1; }
window=$(awk '$1 == "shown" {print $2}' "$home/window.log")
# Once the window manager has framed it, the window's top edge is the top of its frame.
extents=""
for _ in $(seq 50); do
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep '=' | sed 's/.*= *//; s/,//g') && [ -n "$extents" ] && break
    sleep 0.1
done
[ -n "$extents" ] || { echo "the window manager did not frame the probe window"; exit 1; }
read -r _ _ above _ <<<"$extents"
info=$(xwininfo -id "$window")
X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info") Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
WIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
top=$((Y - above)) left=$X right=$((X + WIDTH))
echo "the window's top edge lies at y $top from x $left to $right"

xdotool mousemove 300 300
"$program" --qa-defaults e2e.play >"$home/out.log" 2>"$log" &
pid=$!
pids+=($pid)
# The character follows the pointer to the lower left, away from the window.
at=$(character_at "$probe" "$home") || fail "$at"
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
read -r bx by <<<"$at"
xdotool mousemove 200 620
sleep 2
xdotool windowactivate --sync "$window"
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the probe window did not take the keyboard"

shown=$(menus_shown "$log")
xdotool mousemove "$bx" "$by" click 3
for title in "데스크톱 친구" "놀이" "놀이 모드 시작"; do
    at=$(menu_row "$log" "$title" "$shown") || fail "$at"
    # shellcheck disable=SC2086
    xdotool mousemove $at
done
xdotool click 1
xdotool mousemove 1200 100
wait_for "$log" "^QA play started 1" || fail "\"놀이 모드 시작\" did not start play mode"
wait_for "$log" "^QA play landed 0 " || fail "the character did not come down"
read -r _ _ _ _ startX startY < <(grep '^QA play landed 0 ' "$log" | tail -n 1)
echo "the character stands at $startX,$startY"
strip=$(xdotool getactivewindow)
[ "$strip" != "$window" ] || fail "play mode did not take the keyboard"

# Walk right to below the window's left end, then a jump and a second jump in the air.
xdotool keydown Right
sleep "$(awk -v s="$startX" -v l="$left" 'BEGIN { d = (l - 40 - s) / 190; if (d < 0) d = 0; print d }')"
xdotool key Up
sleep 0.25
xdotool key Up
sleep 0.6
xdotool keyup Right
sleep 1
read -r _ _ _ _ landedX landedY < <(grep '^QA play landed 0 ' "$log" | tail -n 1)
echo "the character landed at $landedX,$landedY"
[ "$landedX" -gt "$startX" ] || fail "the arrow keys did not move the character"
[ "$landedY" -ge $((top - 2)) ] && [ "$landedY" -le $((top + 2)) ] && [ "$landedX" -ge "$left" ] &&
    [ "$landedX" -le "$right" ] || fail "the character did not land on the window's top edge (y $top)"

xdotool key Escape
wait_for "$log" "^QA play ended focus back" || fail "Esc did not end play mode"
for _ in $(seq 30); do [ "$(xdotool getactivewindow)" = "$window" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the keyboard did not go back to the window"
echo "play mode walked the character onto the window's top, and Esc gave the window the keyboard back"
