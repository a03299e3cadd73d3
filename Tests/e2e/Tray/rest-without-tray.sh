#!/usr/bin/env bash
# On a desktop without a system tray, sending the pet to rest from its menu ("커서 친구 쉬게 하기")
# leaves a note on screen that says how to bring it back, and starting the program again does:
# the later start ends with status 0, the pet comes back and the note goes.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/../wait-for.sh"
own_home
log="$home/err.log"
pids=()

# notice: the note's window, titled with the program's name, while it is shown.
notice() { xdotool search --all --onlyvisible --pid "$pid" --name '^브램블윅$' 2>/dev/null | sed -n 1p; }

start_by_character e2e.rest || exit 1
grep -q '시스템 트레이' "$log" || { cat "$log"; echo "the program found a tray on a desktop without one"; exit 1; }
[ -z "$(notice)" ] || { echo "a note was shown before the rest"; exit 1; }
menu_pick "$log" "$bx" "$by" "커서 친구 쉬게 하기" || exit 1
shown=""
for _ in $(seq 100); do shown=$(notice) && [ -n "$shown" ] && break; sleep 0.1; done
[ -n "$shown" ] || { cat "$log"; echo "resting the pet left no note on screen"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$shown")"
echo "the note is shown at $X,$Y (${WIDTH}x$HEIGHT)"

# The pet is gone: with the note out of the way of the shots, once the note is the program's only
# window on show and two looks half a second apart find the screen still (at_rest), a shot holds
# the desktop without the pet.
xdotool windowmove "$shown" 900 600
xdotool mousemove 300 300
for _ in $(seq 100); do [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" = "$shown" ] && break; sleep 0.1; done
at_rest "$home/gone" || { echo "the screen did not come to rest after the pet went"; exit 1; }
"$probe" shot "$home/resting.png"

status=0
"$program" --qa-defaults e2e.rest >"$home/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$home/second.log"; echo "the later start ended with status $status"; exit 1; }
echo "the later start ended with status 0"

back=""
for _ in $(seq 100); do
    "$probe" shot "$home/now.png"
    back=$("$probe" where "$home/resting.png" "$home/now.png" 0 0 880 800 | awk '$1 == "b" && NF == 3')
    [ -n "$back" ] && break
    sleep 0.2
done
[ -n "$back" ] || { cat "$log"; echo "the pet did not come back"; exit 1; }
echo "the pet came back: $back"
for _ in $(seq 100); do [ -z "$(notice)" ] && break; sleep 0.1; done
[ -z "$(notice)" ] || { echo "the note stayed after the pet came back"; exit 1; }
stop_cleanly "$log"
echo "the rest without a tray says how to come back, and a later start brings the pet back"
