#!/usr/bin/env bash
# The session ends while the program is busy: the buddy runs after a moving pointer, and a line
# it said has a bubble window. The X server goes and no signal comes; the program ends by itself
# with status 0, its settings written, without Qt's own end for a broken connection and without a
# crash in its last steps.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
program=$1
probe=$2
own_home
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
pids=()
mover=""
trap '[ -n "$mover" ] && { kill "$mover" 2>/dev/null || true; }; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
fail() { echo "$1"; tail -n 40 "$log"; exit 1; }

start_by_character e2e.ends || fail "the program shows no character"
# Three quick clicks make the character dizzy, and it says so; on a loaded machine the clicks may
# come too far apart, and are given again.
for _ in 1 2 3; do
    xdotool mousemove "$bx" "$by"
    sleep 0.5
    xdotool click --repeat 3 --delay 200 1
    wait_for "$log" '^QA bubble shown' 3 >/dev/null && break
done
grep -q '^QA bubble shown' "$log" || fail "three clicks on the character said nothing"
echo "the character at $bx,$by said a line"

# The pointer moves on while the server goes, so that events are still coming in when it breaks.
read -r width height < <(xdotool getdisplaygeometry)
(while xdotool mousemove $((RANDOM % width)) $((RANDOM % height)) 2>/dev/null; do :; done) &
mover=$!
sleep 2
end_session "$log" || fail "the busy program did not end in order"
echo "the busy program ended by itself with status 0 after the X server went, its settings written"
