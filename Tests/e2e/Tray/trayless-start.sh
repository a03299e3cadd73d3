#!/usr/bin/env bash
# On a desktop without a system tray, the first start tells the newcomer where the menu is: the
# character says so in a bubble, which a click takes down, and which a later start does not say
# again. A second start while the pet is out ends with status 0 and opens the dashboard of the
# running copy.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/../wait-for.sh"
own_home
log="$home/err.log"
settings="$XDG_CONFIG_HOME/Kettlemoor/Kettlemoor.plist"
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

# shown: the program's windows on screen with their places, "id x y w h" a line.
shown() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        echo "$w $X $Y $WIDTH $HEIGHT"
    done
}

# started: starts the program as $pid and waits for its first window (the pet).
started() {
    "$program" >>"$home/out.log" 2>>"$log" &
    pid=$!
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
        [ -n "$(shown)" ] && return 0
        sleep 0.1
    done
    fail "no window of the program came up"
}

# settled: the program's windows once they stand as they did a look before (shown, 10 s at most):
# the pet and its friends come up one after another. The hint's first look comes 3 s after the
# start, so the bubble is not among them.
settled() {
    local now before=""
    for _ in $(seq 20); do
        now=$(shown)
        [ -n "$now" ] && [ "$now" = "$before" ] && break
        before=$now
        sleep 0.5
    done
    echo "$now"
}

# new_bubble BEFORE SECONDS: waits up to SECONDS for a shown window that BEFORE (a list of shown)
# lacks and that is wider than tall, as the bubble is, and prints it as "id x y w h".
new_bubble() {
    local found=""
    for _ in $(seq $(($2 * 10))); do
        found=$(shown | awk 'NR == FNR {seen[$1] = 1; next} !($1 in seen) && $4 > $5' <(echo "$1") -)
        [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] && echo "$found" | sed -n 1p
}

xdotool mousemove 640 400
"$probe" shot "$home/desktop.png"
started
wait_for "$log" '시스템 트레이' >/dev/null || fail "the program found a tray on a desktop without one"
pet=$(settled)
bubble=$(new_bubble "$pet" 20) || fail "the first start without a tray said nothing on screen"
read -r window x y w h <<<"$bubble"
echo "the hint's bubble is shown at $x,$y (${w}x$h)"
"$probe" shot "$home/hint.png"
colours=$("$probe" colours "$home/hint.png" "$x" "$y" "$w" "$h")
[ "$colours" -ge 10 ] || fail "the bubble's window shows only $colours colours: no words in it"
[ "$("$probe" differ "$home/desktop.png" "$home/hint.png" "$x" "$y" "$w" "$h")" -gt 0 ] ||
    fail "the bubble's window shows the bare desktop"

xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
for _ in $(seq 50); do shown | grep "^$window " >/dev/null || break; sleep 0.1; done
! shown | grep "^$window " >/dev/null || fail "a click left the bubble on screen"
echo "a click took the bubble down"
stop_cleanly "$log" || exit 1
python3 - "$settings" <<'PY' || fail "the settings do not remember the hint was said"
import plistlib, sys
sys.exit(0 if plistlib.load(open(sys.argv[1], "rb")).get("nubbin.traylessHint") is True else 1)
PY

xdotool mousemove 640 400
started
pet=$(settled)
! bubble=$(new_bubble "$pet" 12) || fail "the hint was said again at a later start: $bubble"
echo "a later start does not say it again"

status=0
before=$(shown)
"$program" >"$home/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$home/second.log"; fail "the second start ended with status $status"; }
# The dashboard: a window that was not there before, far larger than the pet and its bubbles.
dashboard=""
for _ in $(seq 100); do
    dashboard=$(shown | awk 'NR == FNR {seen[$1] = 1; next} !($1 in seen) && $4 >= 300 && $5 >= 300 {print $1}' \
        <(echo "$before") - | sed -n 1p)
    [ -n "$dashboard" ] && break
    sleep 0.1
done
[ -n "$dashboard" ] || fail "the second start left nothing new on screen: $(shown)"
# Once in its place and drawn (10 s at most).
for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$dashboard")"
    "$probe" shot "$home/dashboard.png"
    colours=$("$probe" colours "$home/dashboard.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
    [ "$colours" -ge 40 ] && [ "$(xdotool getwindowgeometry --shell "$dashboard" | grep -E '^(X|Y)=' | tr '\n' ' ')" = "X=$X Y=$Y " ] && break
    sleep 0.2
done
[ "$colours" -ge 40 ] || fail "the dashboard's window shows only $colours colours"
echo "the second start ended with status 0 and the running copy opened its dashboard at $X,$Y (${WIDTH}x$HEIGHT)"
stop_cleanly "$log"
