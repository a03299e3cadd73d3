#!/usr/bin/env bash
# A user with the play moves switched on ("play.moves" stored) starts play mode from the
# character's menu (데스크톱 친구 > 놀이 > 놀이 모드 시작) while another program's window has the
# keyboard. The arrow keys walk the character and two presses of ↑ jump it onto that window's top
# edge, where it lands. There it jumps high on a quick ↑↑, flies while ↑ is held until the fuel
# runs out, flies again once it has stood, and dashes off the window's end on a quick ←← held,
# landing on the screen's bottom. Esc ends play mode and the window has the keyboard again.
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
settings="$(suite_folder e2e.play)/e2e.play.plist"
mkdir -p "$(dirname "$settings")"
python3 - "$settings" <<'PY'
import plistlib, sys
with open(sys.argv[1], "wb") as f:
    plistlib.dump({"play.moves": True}, f, fmt=plistlib.FMT_BINARY)
PY

fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

# mark: the log's length now. since MARK WHAT: the last "QA play WHAT 0 x y" after the mark, as "x y".
mark() { wc -l <"$log"; }
since() { tail -n +$(($1 + 1)) "$log" | awk -v want="QA play $2 0" 'index($0, want " ") == 1 {at = $(NF - 1) " " $NF} END {if (at != "") print at}'; }
# wait_since MARK WHAT [SECONDS]: waits for such a line and prints it.
wait_since() {
    local at=""
    for _ in $(seq $((${3:-5} * 10))); do at=$(since "$1" "$2") && [ -n "$at" ] && break; sleep 0.1; done
    [ -n "$at" ] || return 1
    echo "$at"
}

# The other program's window, low on the right: its top lies two jumps above the screen's bottom.
# It is mapped once the window manager has taken the screen.
window_manager_up || exit 1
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

# The character follows the pointer to the lower left, away from the window.
start_by_character e2e.play || fail "the program shows no character"
xdotool mousemove 200 620
at_rest "$home/led" || true
xdotool windowactivate --sync "$window"
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the probe window did not take the keyboard"

why=$(menu_pick "$log" "$bx" "$by" "데스크톱 친구" "놀이" "놀이 모드 시작") || fail "$why"
xdotool mousemove 1200 100
wait_for "$log" "^QA play started 1" || fail "\"놀이 모드 시작\" did not start play mode"
wait_for "$log" "^QA play landed 0 " || fail "the character did not come down"
read -r _ _ _ _ startX startY < <(grep '^QA play landed 0 ' "$log" | tail -n 1)
echo "the character stands at $startX,$startY"
strip=$(xdotool getactivewindow)
[ "$strip" != "$window" ] || fail "play mode did not take the keyboard"

# Walk right to below the window's left end, then a jump and, slower than a quick pair, a second
# jump in the air. Holding → alone never dashes, however the key's repeats come in.
m=$(mark)
xdotool keydown Right
sleep "$(awk -v s="$startX" -v l="$left" 'BEGIN { d = (l - 40 - s) / 190; if (d < 0) d = 0; print d }')"
xdotool key Up
sleep 0.4
xdotool key Up
sleep 0.6
xdotool keyup Right
# The character comes down on the window's top (or, missing it, further down).
landed=""
for _ in $(seq 50); do
    landed=$(since "$m" landed)
    if [ -n "$landed" ]; then
        read -r _ y <<<"$landed"
        [ "$y" -lt $((top - 2)) ] || break
    fi
    sleep 0.1
done
[ -n "$landed" ] || fail "the character did not come down after its jumps"
[ -z "$(since "$m" dash)" ] || fail "holding → alone dashed"
read -r landedX landedY <<<"$landed"
echo "the character landed at $landedX,$landedY"
[ "$landedX" -gt "$startX" ] || fail "the arrow keys did not move the character"
[ "$landedY" -ge $((top - 2)) ] && [ "$landedY" -le $((top + 2)) ] && [ "$landedX" -ge "$left" ] &&
    [ "$landedX" -le "$right" ] || fail "the character did not land on the window's top edge (y $top)"

# A quick ↑↑ on the window's top: higher than any double jump goes (about 235 points), and back
# down on the same top.
m=$(mark)
xdotool key --delay 100 Up Up
read -r _ peakY < <(wait_since "$m" peak) || fail "the quick ↑↑ did not rise"
read -r _ highY < <(wait_since "$m" landed) || fail "the high jump did not come down"
echo "the high jump rose $((landedY - peakY)) points"
[ $((landedY - peakY)) -gt 250 ] || fail "a quick ↑↑ rose no higher than a double jump"
[ "$highY" -ge $((top - 2)) ] && [ "$highY" -le $((top + 2)) ] || fail "the high jump did not land on the top again"

# ↑ held: the character flies until its 1.5 s of fuel are spent, with ↑ still held.
m=$(mark)
xdotool keydown Up
wait_since "$m" flying 2 >/dev/null || fail "holding ↑ did not fly"
sleep 2.2
over=$(since "$m" "flight over")
xdotool keyup Up
[ -n "$over" ] || fail "the flight went on past its fuel"
read -r _ overY <<<"$over"
echo "the flight ended $((landedY - overY)) points above the top"
[ $((landedY - overY)) -gt 400 ] || fail "the flight did not climb"
wait_since "$m" landed 5 >/dev/null || fail "the character did not come down after its flight"

# Standing filled the tank again: ↑ held flies once more, and letting go ends the flight.
m=$(mark)
xdotool keydown Up
wait_since "$m" flying 2 >/dev/null || fail "the fuel did not fill again on the window's top"
sleep 0.3
xdotool keyup Up
wait_since "$m" "flight over" 2 >/dev/null || fail "letting go of ↑ did not end the flight"
read -r _ flewY < <(wait_since "$m" landed 5) || fail "the character did not come down after its second flight"
[ "$flewY" -ge $((top - 2)) ] && [ "$flewY" -le $((top + 2)) ] || fail "the second flight did not land on the top again"

# A quick ←← held dashes off the window's left end, further than running would go, and the
# character lands on the screen's bottom.
m=$(mark)
xdotool key Left
sleep 0.1
xdotool keydown Left
sleep 0.3
xdotool keyup Left
read -r dashX _ < <(wait_since "$m" dash) || fail "a quick ←← did not dash"
read -r dashedX _ < <(wait_since "$m" "dash over") || fail "the dash did not end when ← was let go"
echo "the dash went $((dashX - dashedX)) points"
[ $((dashX - dashedX)) -gt 150 ] || fail "the dash went no further than a run"
read -r _ floorY < <(wait_since "$m" landed 5) || fail "the dash did not come down off the window"
[ "$floorY" -ge $((startY - 2)) ] && [ "$floorY" -le $((startY + 2)) ] || fail "the dash did not land on the screen's bottom"

xdotool key Escape
wait_for "$log" "^QA play ended focus back" || fail "Esc did not end play mode"
for _ in $(seq 30); do [ "$(xdotool getactivewindow)" = "$window" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the keyboard did not go back to the window"
stop_cleanly "$log" || fail "the program did not end in order"
echo "play mode walked, jumped high, flew and dashed, and Esc gave the window the keyboard back"
