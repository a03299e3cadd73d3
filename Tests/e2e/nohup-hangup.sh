#!/usr/bin/env bash
# Started as nohup starts it, with the hang-up ignored: the hang-up stays ignored, so `kill -HUP`
# leaves the program running and answering, and SIGTERM still ends it in order.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
walk_home "$@"

# signal_mask FIELD: the program's mask of that field of its status (SigIgn, SigCgt), as a number.
signal_mask() { echo $((0x$(awk -v field="$1:" '$1 == field {print $2}' "/proc/$pid/status"))); }

# What nohup does: the hang-up ignored, then the program started; it inherits the ignoring.
trap '' HUP
start_by_character e2e.nohup || fail "the program shows no character"
# The start is over once SIGTERM has its handler.
for _ in $(seq 100); do (($(signal_mask SigCgt) & 0x4000)) && break; sleep 0.1; done
(($(signal_mask SigCgt) & 0x4000)) || fail "the program never took SIGTERM"
(($(signal_mask SigIgn) & 0x1)) || fail "the hang-up the program was started with ignored is no longer ignored"
! (($(signal_mask SigCgt) & 0x1)) || fail "the program handles the hang-up it was started with ignored"

kill -HUP "$pid"
# Still running and answering: its menu opens on a right-click and closes on Esc.
shown=$(menus_shown "$log")
xdotool mousemove "$bx" "$by" click 3
for _ in $(seq 100); do [ "$(menus_shown "$log")" -gt "$shown" ] && break; sleep 0.1; done
[ "$(menus_shown "$log")" -gt "$shown" ] || fail "after the hang-up the program no longer opened its menu"
xdotool key Escape
kill -0 "$pid" 2>/dev/null || fail "the hang-up ended the program"
stop_cleanly "$log" || fail "SIGTERM did not end the program in order"
echo "the hang-up ignored at the start stayed ignored; SIGTERM ended the program"
