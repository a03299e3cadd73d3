#!/usr/bin/env bash
# A fresh user's program shows its character, which walks after the pointer: screenshots taken
# with the pointer at the left and then at the right find the character near it each time. A click
# on the character reaches it (the test run's log), and SIGTERM ends the program with the pet's
# state saved.
set -euo pipefail
program=$1
probe=$2
source "$(dirname "$0")/wait-for.sh"
own_home

near() {  # x y, then the pointer's x y: within 160 pixels on each axis
    local dx=$(($1 - $3)) dy=$(($2 - $4))
    [ "${dx#-}" -le 160 ] && [ "${dy#-}" -le 160 ]
}

xdotool mousemove 300 300
"$probe" shot "$home/desktop.png"
"$program" --qa-defaults e2e.cursorfriend >"$home/out.log" 2>"$home/err.log" &
pid=$!
# Start-up, then the walk to the pointer: until the character stands still near it (40 s at most).
deadline=$((SECONDS + 40))
while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$home/out.log" "$home/err.log"; echo "the program ended on its own"; exit 1; }
    at_rest "$home/left" || continue
    "$probe" shot "$home/left.png"
    read -r _ ax ay < <("$probe" where "$home/desktop.png" "$home/left.png" | awk '$1 == "b" && NF == 3') || true
    [ -n "${ay:-}" ] && near "$ax" "$ay" 300 300 && break
    sleep 1
done

# Across the screen in small steps, as a hand would, then until the character has arrived.
for x in $(seq 320 20 1000); do xdotool mousemove "$x" 300; sleep 0.03; done
character_rest "$probe" "$home" "$home/left.png" >/dev/null || { echo "no character at the right"; exit 1; }
mv "$home/rest.png" "$home/right.png"

where=$("$probe" where "$home/left.png" "$home/right.png")
ax=$(awk '$1 == "a" {print $2}' <<<"$where") ay=$(awk '$1 == "a" {print $3}' <<<"$where")
bx=$(awk '$1 == "b" {print $2}' <<<"$where") by=$(awk '$1 == "b" {print $3}' <<<"$where")
echo "character at $ax,$ay with the pointer at 300,300; at $bx,$by with the pointer at 1000,300"
[ -n "$ay" ] && [ -n "$by" ] || { echo "no character found in the screenshots: $where"; exit 1; }
near "$ax" "$ay" 300 300 || { echo "the character was not near the pointer at the left"; exit 1; }
near "$bx" "$by" 1000 300 || { echo "the character did not follow the pointer to the right"; exit 1; }

xdotool mousemove "$bx" "$by" click 1
wait_for "$home/err.log" '^QA hot down' >/dev/null || { echo "the click on the character did not reach it"; exit 1; }

stop_cleanly "$home/err.log" || exit 1
pet_state_saved "$XDG_DATA_HOME/Kettlemoor-suites" || { echo "the pet state was not saved"; exit 1; }
echo "the character follows the pointer, takes a click and keeps its pet state"
