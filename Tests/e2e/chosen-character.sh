#!/usr/bin/env bash
# A user picks 비글 in 캐릭터 선택, quits from the tray's menu and starts the program again: the
# beagle is back on the desktop, in the colours it wore before the quit and none of the first
# character's own.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$home"' EXIT
export LANGUAGE=ko LANG=C.UTF-8
log="$home/err.log"
suite=e2e.choice
area="0 40 1280 760"  # the desktop below the tray, whose icon moves and changes by itself

fail() { echo "$1"; tail -n 40 "$log"; exit 1; }
dashboards() { xdotool search --onlyvisible --name '^(브램블윅|Bramblewick)$' 2>/dev/null || true; }
# start_below_tray: start_by_character, looking for the character only in $area.
start_below_tray() {
    xdotool mousemove 300 300
    "$program" --qa-defaults "$suite" >"$home/out.log" 2>"$log" &
    pid=$!
    pids+=("$pid")
    # shellcheck disable=SC2086
    lead_character $area || return 1
    kill -0 "$pid" 2>/dev/null || { echo "the program ended on its own"; return 1; }
}
# new A B: how many colours the character shows in shot B that it never shows in shot A
new() { "$probe" newcolours "$home/$1.png" "$home/$2.png" $area; }

start_tray "$home"
start_below_tray || fail "the program shows no character"
cp "$home/rest.png" "$home/first.png"
echo "the first character rests at $bx,$by"

why=$(open_dashboard "$log" "$bx" "$by" "캐릭터 선택" "동물" "비글") || fail "$why"
# Escape goes back to the main page and closes the window there.
for _ in 1 2 3; do
    [ -z "$(dashboards)" ] && break
    xdotool key Escape
    for _ in $(seq 10); do [ -z "$(dashboards)" ] && break; sleep 0.1; done
done
[ -z "$(dashboards)" ] || fail "Escape left the dashboard open"
# shellcheck disable=SC2086
lead_character $area || fail "the character is gone after the pick"
cp "$home/rest.png" "$home/beagle.png"
[ "$(new first beagle)" -gt 0 ] || fail "the character looks as before after picking 비글"
echo "비글 picked: the character rests at $bx,$by in colours of its own"

icon=$(docked | sed -n 1p)
[ -n "$icon" ] || fail "nothing of ours is docked in the tray"
eval "$(xdotool getwindowgeometry --shell "$icon")"
shown=$(menus_shown "$log")
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
at=$(menu_row "$log" "종료" "$shown") || fail "$at"
# shellcheck disable=SC2086
xdotool mousemove $at click 1
status=0
wait "$pid" || status=$?
pid=""
ended_well "$status" "$log" "after the tray's 종료" || fail "the tray's 종료 did not end the program in order"
echo "quit from the tray"

cp "$log" "$home/first-run.log"
start_below_tray || fail "started again, the program shows no character"
cp "$home/rest.png" "$home/again.png"
echo "started again: the character rests at $bx,$by"
[ "$(new beagle again)" -eq 0 ] || fail "started again, the character shows colours the beagle never showed"
[ "$(new again first)" -gt 0 ] || fail "started again, the character wears the first character's colours"
[ "$(new first again)" -gt 0 ] || fail "started again, the beagle's own colours are gone"
stop_cleanly "$log"
echo "the beagle picked before the quit is the character after the restart"
